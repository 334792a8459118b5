// The operating system as the probe sees it: one file opened read-only,
// read in raw chunks and closed, one heap block, nothing else.
// Each target links exactly one implementation (src/platform/<target>/).
#ifndef VERPROBE_PLATFORM_H
#define VERPROBE_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

namespace verprobe {
namespace platform {

// Opens an existing file for reading only; never creates, truncates or
// writes. Only a file is read: a directory or a device (DOS's NUL or CON,
// a FIFO) is refused, a device closed again at once. Gives a small
// non-negative handle, or -1 with nothing left open.
int16_t open_existing_file(const char *name);

// One system read of at most count bytes: the number read, 0 at end of
// file, -1 on failure.
int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count);

// Why an open or a read failed, recorded by open_existing_file and
// read_file at the moment they fail, from what the system has just said
// (no further call is made to learn it), for a program that tells people
// why (vpwhy). The probe itself never looks. The reason is the platform's
// own where it refused the file itself, else the system's refusal, whose
// code says why (no such file among them).
enum FailureReason : uint8_t {
    kNoFailure,
    kDirectory,    // refused: a directory, not a file
    kNotAFile,     // refused: a device, FIFO or the like; code: its kind
    kOpenRefused,  // the system refused the open; code: its error
    kReadFailed,   // the system failed a read; code: its error
};

struct Failure {
    FailureReason reason;
    // The system's own code: errno or the file type (POSIX), DOS's error
    // code or device information word, GetLastError or GetFileType
    // (Windows).
    uint32_t code;
};

// The last failure recorded; a caller clears it to kNoFailure before the
// calls it wants to hear about.
extern Failure last_failure;

// Releases the handle in every case; 0, or -1 when the system refused.
int16_t close_file(int16_t handle);

// A block of size bytes from the process heap, or nullptr as a clear refusal.
void *allocate_block(uint16_t size);
void release_block(void *block);

}  // namespace platform
}  // namespace verprobe

#endif
