// The probe's system calls on DOS: int 21h file services (3Dh open, 4400h
// to refuse a device, 3Fh read, 3Eh close), each failing with the carry
// flag set, and a heap that is the free memory between the end of the
// image and the stack.
#include "../platform.h"

// Set by the linker script: the first byte past the zeroed data, and the
// room kept free below the stack pointer (an absolute symbol: its address
// is the number of bytes).
extern "C" uint8_t __heap_start[];
extern "C" uint8_t __stack_reserve[];

namespace verprobe {
namespace platform {

static uint16_t heap_next;  // first free heap byte; 0 until the first block

Failure last_failure;

static int16_t fail(FailureReason reason, uint16_t code)
{
    last_failure = {reason, code};
    return -1;
}

// 4400h: the device information word of an open handle; bit 7 set for a
// character device (NUL, CON, AUX...), which DOS opens by name wherever
// the name appears. 0 if DOS refuses the call. DOS keeps only the 16-bit
// registers: the rest of each is taken as changed.
static uint16_t device_information(int16_t handle)
{
    uint32_t eax = 0x4400, ebx = static_cast<uint16_t>(handle), edx = 0;
    asm volatile("pushl %%ebp\n\tint $0x21\n\tpopl %%ebp"
                 : "+a"(eax), "+b"(ebx), "+d"(edx)
                 :
                 : "ecx", "esi", "edi", "memory", "cc");
    return static_cast<uint16_t>(edx);
}

const uint16_t kCharacterDevice = 0x80;

int16_t open_existing_file(const char *name)
{
    uint16_t ax;
    bool carry;
    // AL = 0: read access, compatibility sharing. Never creates.
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(carry)
                 : "a"(0x3D00), "d"(name)
                 : "memory");
    if (carry)
        return fail(kOpenRefused, ax);
    int16_t handle = static_cast<int16_t>(ax);
    uint16_t information = device_information(handle);
    if (information & kCharacterDevice) {
        close_file(handle);
        return fail(kNotAFile, information);
    }
    return handle;
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    uint16_t ax;
    bool carry;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(carry)
                 : "a"(0x3F00), "b"(handle), "c"(count), "d"(buffer)
                 : "memory");
    return carry ? fail(kReadFailed, ax) : static_cast<int16_t>(ax);
}

int16_t close_file(int16_t handle)
{
    uint16_t ax;
    bool carry;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(carry)
                 : "a"(0x3E00), "b"(handle)
                 : "memory");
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
