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
// writes. Gives a small non-negative handle, or -1 with nothing left open.
int16_t open_existing_file(const char *name);

// One system read of at most count bytes: the number read, 0 at end of
// file, -1 on failure.
int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count);

// Releases the handle in every case; 0, or -1 when the system refused.
int16_t close_file(int16_t handle);

// A block of size bytes from the process heap, or nullptr as a clear refusal.
void *allocate_block(uint16_t size);
void release_block(void *block);

}  // namespace platform
}  // namespace verprobe

#endif
