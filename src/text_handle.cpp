// DOS text decoding, in place in the caller's buffer: every carriage
// return is dropped and the first Ctrl-Z ends the data for good.
#include "text_handle.h"

#include "platform/platform.h"

namespace verprobe {

static const uint8_t kCarriageReturn = 0x0D;
static const uint8_t kCtrlZ = 0x1A;
// Results are 16-bit with -1 for failure, so one read never asks for more.
static const uint16_t kLargestRead = 0x7FFF;

int16_t open_for_reading(DosTextHandle *text, const char *name)
{
    text->data_ended = false;
    text->handle = platform::open_existing(name);
    if (text->handle < 0)
        text->handle = -1;
    return text->handle;
}

int16_t read_raw(DosTextHandle *text, uint8_t *buffer, uint16_t count)
{
    if (count > kLargestRead)
        count = kLargestRead;
    int16_t n = platform::read(text->handle, buffer, count);
    return n < 0 ? -1 : n;
}

// Decodes one byte at *written; false when it is the Ctrl-Z that ends the data.
static bool decode_byte(DosTextHandle *text, uint8_t byte, uint8_t *buffer,
                        int16_t *written)
{
    if (byte == kCtrlZ) {
        text->data_ended = true;
        return false;
    }
    if (byte != kCarriageReturn)
        buffer[(*written)++] = byte;
    return true;
}

int16_t read_decoded(DosTextHandle *text, uint8_t *buffer, uint16_t count)
{
    if (text->data_ended)
        return 0;
    for (;;) {
        int16_t raw = read_raw(text, buffer, count);
        if (raw <= 0)
            return raw;
        uint8_t last = buffer[raw - 1];
        int16_t written = 0;
        for (int16_t i = 0; i < raw; i++) {
            if (!decode_byte(text, buffer[i], buffer, &written))
                return written;
        }
        // A CR at the end of a chunk is resolved by a one-byte look-ahead
        // read, so that a CR LF pair split between chunks still gives its
        // LF in this call. A failed or empty look-ahead adds nothing.
        if (last == kCarriageReturn) {
            uint8_t ahead;
            if (read_raw(text, &ahead, 1) == 1 &&
                !decode_byte(text, ahead, buffer, &written))
                return written;
        }
        if (written > 0)
            return written;
        // Only carriage returns so far: read on.
    }
}

int16_t close(DosTextHandle *text)
{
    int16_t result = platform::close(text->handle);
    text->handle = -1;
    return result < 0 ? -1 : 0;
}

}  // namespace verprobe
