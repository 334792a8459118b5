// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "platform/platform.h"
#include "word_scan.h"

namespace verprobe {

static const uint8_t kLineFeed = 0x0A;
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

// The next byte, refilling the buffer when it is empty; kNoByte at the end
// of the data or once a read has failed (a failed reader reads no more).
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

// Straight from the buffer, with no call per byte: copies buffered bytes to
// `to`, up to and including a line feed and at most `room` of them (whole
// words while they hold no line feed), and gives where the copy ended.
static uint8_t *copy_buffered(TextLineReader *reader, uint8_t *to, int16_t room)
{
    uint8_t *from = reader->position;
    const uint8_t *const end = from + (reader->count < room ? reader->count : room);
    while (kScanByWords && end - from >= kWordSize &&
           !word_holds(load_word(from), kLineFeed)) {
        store_word(to, load_word(from));
        from += kWordSize;
        to += kWordSize;
    }
    while (from != end) {
        uint8_t byte = *from++;
        *to++ = byte;
        if (byte == kLineFeed)
            break;
    }
    reader->count = static_cast<int16_t>(reader->count - (from - reader->position));
    reader->position = from;
    return to;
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
    uint8_t *const limit = piece_buffer + (capacity - 1);  // room for the zero
    while (write_point != limit &&
           (write_point == piece_buffer || write_point[-1] != kLineFeed)) {
        if (reader->count > 0) {
            write_point = copy_buffered(reader, write_point,
                                        static_cast<int16_t>(limit - write_point));
            continue;
        }
        int16_t byte = fetch_byte(reader);  // the buffer is empty: refill it
        if (byte == kNoByte) {
            if (write_point == piece_buffer)
                return nullptr;  // the piece buffer is left untouched
            break;
        }
        *write_point++ = static_cast<uint8_t>(byte);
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
