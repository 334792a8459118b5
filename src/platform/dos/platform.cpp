// The probe's system calls on DOS: int 21h file services (3Dh open, 4400h
// to refuse a device, 3Fh read, 3Eh close) through dos_call, each failing
// with the carry flag set, and a heap of one block in the free memory
// between the end of the image and the stack.
#include "../platform.h"
#include "dos_call.h"

// Set by the linker script: the first byte past the zeroed data, and that
// plus the room kept free below the stack pointer.
extern "C" uint8_t __heap_start[];
extern "C" uint8_t __heap_floor[];

namespace verprobe {
namespace platform {

static bool block_taken;  // the heap's one block is in use

Failure last_failure;

static int16_t fail(FailureReason reason, uint16_t code)
{
    last_failure = {reason, code};
    return -1;
}

// 4400h: the device information word of an open handle; bit 7 set for a
// character device (NUL, CON, AUX...), which DOS opens by name wherever
// the name appears. 0 if DOS refuses the call.
static uint16_t device_information(int16_t handle)
{
    DosRegisters r = {0x4400, static_cast<uint16_t>(handle), 0, 0};
    dos_call(&r);
    return r.dx;
}

const uint16_t kCharacterDevice = 0x80;

int16_t open_existing_file(const char *name)
{
    // AL = 0: read access, compatibility sharing. Never creates.
    DosRegisters r = {0x3D00, 0, 0, dos_address(name)};
    if (dos_call(&r))
        return fail(kOpenRefused, r.ax);
    int16_t handle = static_cast<int16_t>(r.ax);
    uint16_t information = device_information(handle);
    if (information & kCharacterDevice) {
        close_file(handle);
        return fail(kNotAFile, information);
    }
    return handle;
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    DosRegisters r = {0x3F00, static_cast<uint16_t>(handle), count, dos_address(buffer)};
    if (dos_call(&r))
        return fail(kReadFailed, r.ax);
    return static_cast<int16_t>(r.ax);
}

int16_t close_file(int16_t handle)
{
    DosRegisters r = {0x3E00, static_cast<uint16_t>(handle), 0, 0};
    bool carry = dos_call(&r);
    return carry ? -1 : 0;
}

// The heap is one block, right after the image: a reader's buffer, and
// no second one while it is taken.
void *allocate_block(uint16_t size)
{
    uint16_t stack_pointer;
    asm volatile("movw %%sp, %0" : "=r"(stack_pointer));
    // DOS may have given the program less than 64 KiB: then the start-up
    // put the stack at the block's top, and there may be no room between.
    uint32_t needed = reinterpret_cast<uintptr_t>(__heap_floor) + size;
    if (block_taken || stack_pointer < needed)
        return nullptr;
    block_taken = true;
    return __heap_start;
}

void release_block(void *)
{
    block_taken = false;
}

}  // namespace platform
}  // namespace verprobe
