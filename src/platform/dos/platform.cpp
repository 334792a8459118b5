// The probe's system calls on DOS: int 21h file services (3Dh open, 3Fh
// read, 3Eh close) through dos_call, each failing with the carry flag set,
// and a heap that is the free memory between the end of the image and the
// stack.
#include "../platform.h"
#include "dos_call.h"

// Set by the linker script: the first byte past the zeroed data, and the
// room kept free below the stack pointer (an absolute symbol: its address
// is the number of bytes).
extern "C" uint8_t __heap_start[];
extern "C" uint8_t __stack_reserve[];

namespace verprobe {
namespace platform {

static uint16_t heap_next;  // first free heap byte; 0 until the first block

int16_t open_existing_file(const char *name)
{
    // AL = 0: read access, compatibility sharing. Never creates.
    DosRegisters r = {0x3D00, 0, 0, dos_address(name)};
    bool carry = dos_call(&r);
    return carry ? -1 : static_cast<int16_t>(r.ax);
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    DosRegisters r = {0x3F00, static_cast<uint16_t>(handle), count, dos_address(buffer)};
    bool carry = dos_call(&r);
    return carry ? -1 : static_cast<int16_t>(r.ax);
}

int16_t close_file(int16_t handle)
{
    DosRegisters r = {0x3E00, static_cast<uint16_t>(handle), 0, 0};
    bool carry = dos_call(&r);
    return carry ? -1 : 0;
}

void *allocate_block(uint16_t size)
{
    uint16_t stack_pointer;
    asm volatile("movw %%sp, %0" : "=r"(stack_pointer));
    uint32_t start = heap_next != 0 ? heap_next
                                    : reinterpret_cast<uintptr_t>(__heap_start);
    // DOS may have given the program less than 64 KiB: then the start-up
    // put the stack at the block's top, and there may be no room between.
    uint32_t stack_reserve = reinterpret_cast<uintptr_t>(__stack_reserve);
    if (start + size + stack_reserve > stack_pointer)
        return nullptr;
    heap_next = static_cast<uint16_t>(start + size);
    return reinterpret_cast<void *>(start);
}

void release_block(void *block)
{
    // Blocks are taken and given back in stack order: the last one given
    // back frees everything above it.
    heap_next = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(block));
}

}  // namespace platform
}  // namespace verprobe
