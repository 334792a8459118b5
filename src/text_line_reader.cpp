// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "platform/platform.h"
#include "word_scan.h"

namespace verprobe {

static const uint8_t kLineFeed = 0x0A;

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

// True when the buffer holds a byte, refilling it when empty; false at the
// end of the data or once a read has failed (a failed reader reads no more).
static bool has_bytes(TextLineReader *reader)
{
    return reader->count > 0 || (!reader->failed && refill(reader));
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
    uint8_t *const limit = piece_buffer + (capacity - 1);  // leaves room for the zero
    bool line_ended = false;
    while (!line_ended && write_point != limit) {
        if (!has_bytes(reader)) {
            if (write_point == piece_buffer)
                return nullptr;  // the piece buffer is left untouched
            break;
        }
        // Straight from the buffer, up to a line feed, the end of the room
        // or the end of the buffered bytes: whole words while they hold no
        // line feed, then byte by byte.
        int16_t room = static_cast<int16_t>(limit - write_point);
        uint8_t *from = reader->position;
        const uint8_t *const end = from + (reader->count < room ? reader->count : room);
        while (kScanByWords && end - from >= kWordSize &&
               !word_holds(load_word(from), kLineFeed)) {
            store_word(write_point, load_word(from));
            from += kWordSize;
            write_point += kWordSize;
        }
        uint8_t byte = 0;
        while (from != end && byte != kLineFeed) {
            byte = *from++;
            *write_point++ = byte;
        }
        reader->count = static_cast<int16_t>(reader->count - (from - reader->position));
        reader->position = from;
        line_ended = byte == kLineFeed;
    }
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
