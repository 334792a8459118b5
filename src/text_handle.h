// DosTextHandle: a file read as DOS text. Its decoded read drops every
// carriage return and ends the data at the first Ctrl-Z.
#ifndef VERPROBE_TEXT_HANDLE_H
#define VERPROBE_TEXT_HANDLE_H

#include <stdint.h>

namespace verprobe {

struct DosTextHandle {
    int16_t handle;   // the system's handle, or -1
    bool data_ended;  // end-of-data mark: a Ctrl-Z has been met
};

// Gives the handle (non-negative) or -1. The end-of-data mark starts clear.
int16_t open_for_reading(DosTextHandle *text, const char *name);

// Decoded bytes placed at the start of buffer: their number (1 or more), 0
// once the data has ended, -1 on failure. Up to count bytes are read; the
// buffer holds count + kScanSlack (byte_scan.h), for the decoding may write
// past the data.
int16_t read_decoded(DosTextHandle *text, uint8_t *buffer, uint16_t count);

// One system read with no decoding: bytes read, 0 at end of file, -1.
int16_t read_raw(DosTextHandle *text, uint8_t *buffer, uint16_t count);

// 0, or -1 when the system refused; the handle is released either way.
// A handle that is not open (its open failed, or it was closed) gives -1
// with no call to the system.
int16_t close(DosTextHandle *text);

}  // namespace verprobe

#endif
