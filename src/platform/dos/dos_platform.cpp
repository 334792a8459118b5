// The probe's system calls on DOS: int 21h file services (3Dh open, 3Fh
// read, 3Eh close), each failing with the carry flag set, and a heap that
// is the free memory between the end of the image and the stack.
#include "../platform.h"

// Set by the linker script: the first byte past the zeroed data.
extern "C" uint8_t __heap_start[];

namespace verprobe {
namespace platform {

// Room kept free below the stack pointer for the probe's own frames
// (a 256-byte piece buffer and a few small ones).
static const uint16_t kStackReserve = 1024;

static uint16_t heap_next;  // first free heap byte; 0 until the first block

int16_t open_existing_file(const char *name)
{
    uint16_t ax;
    bool carry;
    // AL = 0: read access, compatibility sharing. Never creates.
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(carry)
                 : "a"(0x3D00), "d"(name)
                 : "memory");
    return carry ? -1 : static_cast<int16_t>(ax);
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    uint16_t ax;
    bool carry;
    asm volatile("int $0x21"
                 : "=a"(ax), "=@ccc"(carry)
                 : "a"(0x3F00), "b"(handle), "c"(count), "d"(buffer)
                 : "memory");
    return carry ? -1 : static_cast<int16_t>(ax);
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
    // DOS may have given the program less than 64 KiB: then the stack sits
    // low and there is no room for the block.
    if (start + size + kStackReserve > stack_pointer)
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
