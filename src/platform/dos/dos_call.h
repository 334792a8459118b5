// int 21h, as every DOS program built here calls it from compiled code.
// DOS keeps and returns only the 16-bit registers: a 386-aware resident
// program, disk cache or DOS kernel that hooks int 21h may hand back bits
// 16-31 of any 32-bit register changed. The compiled code is 32-bit code
// in 16-bit mode, so dos_call goes through dos_int21 (dos_call.S), which
// saves ESI, EDI and EBP, and tells the compiler that EAX, EBX, ECX and
// EDX come back rewritten whole; what comes back is read as 16-bit values.
// A call that answers in or changes DS, ES, SI, DI or BP does not fit it.
#ifndef VERPROBE_PLATFORM_DOS_DOS_CALL_H
#define VERPROBE_PLATFORM_DOS_DOS_CALL_H

#include <stdint.h>

namespace verprobe {

// AX, BX, CX and DX for a call, and after it as DOS left them. DS = ES = the
// program's one segment: an address is its 16-bit offset (dos_address).
struct DosRegisters {
    uint16_t ax, bx, cx, dx;
};

inline uint16_t dos_address(const void *address)
{
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(address));
}

// One int 21h call: true when DOS set the carry flag, i.e. the call failed
// with its error code in ax.
inline bool dos_call(DosRegisters *registers)
{
    bool carry;
    asm volatile("callw dos_int21"
                 : "+a"(registers->ax), "+b"(registers->bx), "+c"(registers->cx),
                   "+d"(registers->dx), "=@ccc"(carry)
                 :
                 : "memory");
    return carry;
}

}  // namespace verprobe

#endif
