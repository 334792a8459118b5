// DOS text decoding, in place in the caller's buffer: every carriage
// return is dropped and the first Ctrl-Z ends the data for good.
#include "text_handle.h"

#include "byte_scan.h"
#include "platform/platform.h"

namespace verprobe {

static const uint8_t kCarriageReturn = 0x0D;
static const uint8_t kCtrlZ = 0x1A;
// Results are 16-bit with -1 for failure, so one read never asks for more.
static const uint16_t kLargestRead = 0x7FFF;

int16_t open_for_reading(DosTextHandle *text, const char *name)
{
    text->data_ended = false;
    text->handle = platform::open_existing_file(name);
    if (text->handle < 0)
        text->handle = -1;
    return text->handle;
}

int16_t read_raw(DosTextHandle *text, uint8_t *buffer, uint16_t count)
{
    if (count > kLargestRead)
        count = kLargestRead;
    int16_t n = platform::read_file(text->handle, buffer, count);
    VERPROBE_EXPECT(n >= -1 && n <= static_cast<int16_t>(count));
    return n;
}

// Decodes bytes[0, count) in place: the data ends at the first Ctrl-Z,
// which sets the end-of-data mark, and every CR before it is dropped. Gives
// how many decoded bytes stay at the start.
static size_t decode(DosTextHandle *text, uint8_t *bytes, size_t count)
{
    bool ended;
    size_t kept = drop_until(bytes, count, kCarriageReturn, kCtrlZ, &ended);
    if (ended)
        text->data_ended = true;
    return kept;
}

int16_t read_decoded(DosTextHandle *text, uint8_t *buffer, uint16_t count)
{
    if (text->data_ended)
        return 0;
    for (;;) {
        int16_t raw = read_raw(text, buffer, count);
        if (raw <= 0)
            return raw;
        size_t last = static_cast<size_t>(raw) - 1;
        // A CR at the end of a chunk that no Ctrl-Z ended earlier is
        // resolved by a one-byte look-ahead read, so that a CR LF pair
        // split between chunks still gives its LF in this call. The byte
        // takes the CR's place, which decoding would drop, and is decoded
        // with the chunk by the same rules. A failed or empty look-ahead
        // leaves the CR there, adding nothing.
        if (buffer[last] == kCarriageReturn && find_byte(buffer, last, kCtrlZ) == last &&
            read_raw(text, buffer + last, 1) != 1)
            buffer[last] = kCarriageReturn;
        size_t written = decode(text, buffer, static_cast<size_t>(raw));
        if (written > 0 || text->data_ended)
            return static_cast<int16_t>(written);
        // Only carriage returns so far: read on.
    }
}

int16_t close(DosTextHandle *text)
{
    if (text->handle < 0)
        return -1;  // never opened, or closed already: nothing to release
    int16_t result = platform::close_file(text->handle);
    text->handle = -1;
    return result < 0 ? -1 : 0;
}

}  // namespace verprobe
