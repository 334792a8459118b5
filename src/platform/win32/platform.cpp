// The probe's system calls on Windows: CreateFileA and GetFileType, one
// ReadFile per read, CloseHandle, and the process heap.
#include <windows.h>

#include "../platform.h"

namespace verprobe {
namespace platform {

// Windows handles do not fit the probe's 16-bit handles: the probe sees
// the index of a slot here instead.
static HANDLE open_files[4];

Failure last_failure;

static int16_t fail(FailureReason reason, DWORD code)
{
    last_failure = {reason, code};
    return -1;
}

int16_t open_existing_file(const char *name)
{
    int16_t slot = 0;
    while (open_files[slot] != nullptr) {
        if (++slot == sizeof open_files / sizeof open_files[0])
            return fail(kOpenRefused, ERROR_TOO_MANY_OPEN_FILES);
    }
    // Read access to an existing file only. Others may go on reading and
    // writing it, as they could beside a DOS compatibility-mode reader.
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail(kOpenRefused, GetLastError());
    // A device name (NUL, CON, COM1) opens the device wherever it appears;
    // a console or a pipe could wait for input for ever.
    DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(file);
        return fail(kNotAFile, type);
    }
    open_files[slot] = file;
    return slot;
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    DWORD got = 0;
    if (!ReadFile(open_files[handle], buffer, count, &got, nullptr))
        return fail(kReadFailed, GetLastError());
    return static_cast<int16_t>(got);
}

int16_t close_file(int16_t handle)
{
    BOOL closed = CloseHandle(open_files[handle]);
    open_files[handle] = nullptr;
    return closed ? 0 : -1;
}

void *allocate_block(uint16_t size)
{
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void release_block(void *block)
{
    HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace platform
}  // namespace verprobe
