// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "byte_scan.h"
#include "platform/platform.h"

namespace verprobe {

// Fills the buffer with the next decoded bytes and notes where their line
// feeds lie; false when none came, or the reader has failed before (a
// failed reader reads no more).
static bool refill(TextLineReader *reader)
{
    if (reader->failed)
        return false;
    reader->position = reader->buffer;
    int16_t n = read_decoded(&reader->handle, reader->buffer, reader->buffer_size);
    if (n > 0) {
        reader->count = n;
        note_line_feeds(&reader->line_feeds, reader->buffer, static_cast<size_t>(n));
        reader->lines_taken = 0;
        return true;
    }
    reader->count = 0;
    if (n < 0)
        reader->failed = true;
    return false;
}

// Hands the next n buffered bytes out.
static void advance(TextLineReader *reader, size_t n)
{
    reader->position += n;
    reader->count = static_cast<int16_t>(reader->count - n);
}

TextLineReader *open(TextLineReader *reader, const char *name)
{
    reader->buffer_size = 0;  // no buffer yet: close is safe after a failed open
    if (open_for_reading(&reader->handle, name) < 0)
        return nullptr;
    uint8_t *block =
        static_cast<uint8_t *>(platform::allocate_block(kReaderBlockSize));
    if (block == nullptr) {
        close(&reader->handle);
        return nullptr;
    }
    reader->buffer = block;
    reader->position = block;
    reader->buffer_size = kReaderBufferSize;
    reader->count = 0;
    reader->lines_taken = 0;
    reader->failed = false;
    return reader;
}

// Where a piece is cut: just past the first line feed among the buffered
// bytes that fit its room. When they hold none, they go to the piece (as
// many as the room takes) and, while room is left, the buffer is refilled
// for more: it is refilled only when it is empty and the piece wants more,
// so a piece may span refills.
uint8_t *next_piece(TextLineReader *reader, uint8_t *piece_buffer,
                    int16_t capacity)
{
    if (capacity < 1 || reader->failed)
        return nullptr;  // no room for the terminating zero, or no more data
    uint8_t *to = piece_buffer;
    uint8_t *const last = piece_buffer + (capacity - 1);  // the zero's place
    while (to != last) {
        // Once a refill: the common path is laid out straight.
        if (__builtin_expect(reader->count == 0, 0) && !refill(reader)) {
            if (to == piece_buffer)
                return nullptr;  // the piece buffer is left untouched
            // The data has ended: what was gathered is the last piece; but a
            // piece cut short by a failed read is dropped.
            *to = 0;
            return reader->failed ? nullptr : piece_buffer;
        }
        size_t from = static_cast<size_t>(reader->position - reader->buffer);
        VERPROBE_EXPECT(from + static_cast<size_t>(reader->count) <= reader->buffer_size);
        size_t room = static_cast<size_t>(last - to);
        size_t take = static_cast<size_t>(reader->count) < room
                          ? static_cast<size_t>(reader->count) : room;
        size_t end = line_feed_end(&reader->line_feeds, reader->buffer, from, from + take,
                                   reader->lines_taken);
        if (end != 0) {
            // The line ends the piece. Past its line feed the piece buffer's
            // bytes mean nothing, so the copy may run on into them (and
            // read on into the block's slack).
            take = end - from;
            copy_with_slack(to, reader->position, take, room + 1);
            advance(reader, take);
            reader->lines_taken++;
            to += take;
            break;
        }
        // No line ends within reach: the bytes go to the piece as they are,
        // and the loop refills while room is left.
        copy_bytes(to, reader->position, take);
        advance(reader, take);
        to += take;
    }
    *to = 0;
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
