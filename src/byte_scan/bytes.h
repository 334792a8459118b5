// The scanning operations (byte_scan.h) a byte at a time: for the 16-bit
// DOS build, where a word holds only four bytes and the plain loops are as
// quick and smaller.
#ifndef VERPROBE_BYTE_SCAN_BYTES_H
#define VERPROBE_BYTE_SCAN_BYTES_H

namespace verprobe {

inline size_t find_byte(const uint8_t *bytes, size_t count, uint8_t value)
{
    size_t i = 0;
    while (i != count && bytes[i] != value)
        i++;
    return i;
}

// Each kept byte stored at `out`, never ahead of where it was read.
inline size_t drop_byte(uint8_t *bytes, size_t count, uint8_t value)
{
    size_t out = 0;
    for (size_t from = 0; from != count; from++) {
        if (bytes[from] != value)
            bytes[out++] = bytes[from];
    }
    return out;
}

inline void copy_bytes(uint8_t *to, const uint8_t *from, size_t count)
{
    for (size_t i = 0; i != count; i++)
        to[i] = from[i];
}

}  // namespace verprobe

#include "searched.h"

#endif
