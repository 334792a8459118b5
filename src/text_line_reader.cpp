// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "platform/platform.h"

namespace verprobe {

static const int16_t kLineFeed = 0x0A;
static const int16_t kNoByte = -1;

// Fills the buffer with the next decoded bytes; false when none came.
static bool refill(TextLineReader *reader)
{
    reader->position = reader->buffer;
    int16_t n = read_decoded(&reader->handle, reader->buffer,
                             reader->buffer_size);
    if (n > 0) {
        reader->count = n;
        return true;
    }
    reader->count = 0;
    if (n < 0)
        reader->failed = true;
    return false;
}

// The next byte, refilling when the buffer is empty; kNoByte at the end of
// the data or once a read has failed (a failed reader reads no more).
static int16_t fetch_byte(TextLineReader *reader)
{
    for (;;) {
        if (reader->count > 0) {
            reader->count--;
            return *reader->position++;
        }
        if (reader->failed || !refill(reader))
            return kNoByte;
    }
}

TextLineReader *open(TextLineReader *reader, const char *name)
{
    if (open_for_reading(&reader->handle, name) < 0)
        return nullptr;
    uint8_t *block =
        static_cast<uint8_t *>(platform::allocate_block(kReaderBufferSize));
    if (block == nullptr) {
        close(&reader->handle);
        return nullptr;
    }
    reader->buffer = block;
    reader->position = block;
    reader->buffer_size = kReaderBufferSize;
    reader->count = 0;
    reader->failed = false;
    return reader;
}

uint8_t *next_piece(TextLineReader *reader, uint8_t *piece_buffer,
                    int16_t capacity)
{
    if (capacity < 1)
        return nullptr;  // not even room for the terminating zero
    uint8_t *write_point = piece_buffer;
    int16_t room = capacity;
    int16_t byte = kNoByte;
    bool ran_dry = false;
    while (byte != kLineFeed && --room > 0) {
        // Straight from the buffer while it holds bytes: no call per byte.
        if (reader->count > 0) {
            reader->count--;
            byte = *reader->position++;
        } else {
            byte = fetch_byte(reader);
            if (byte == kNoByte) {
                ran_dry = true;
                break;
            }
        }
        *write_point++ = static_cast<uint8_t>(byte);
    }
    if (ran_dry && write_point == piece_buffer)
        return nullptr;  // the piece buffer is left untouched
    *write_point = 0;
    if (reader->failed)
        return nullptr;  // a piece cut short by a failed read is dropped
    return piece_buffer;
}

int16_t close(TextLineReader *reader)
{
    if (reader->buffer_size != 0)
        platform::release_block(reader->buffer);
    int16_t result = close(&reader->handle);
    reader->buffer = nullptr;
    reader->position = nullptr;
    reader->buffer_size = 0;
    reader->count = 0;
    reader->failed = false;
    return result;
}

}  // namespace verprobe
