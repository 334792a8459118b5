// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "byte_scan.h"
#include "platform/platform.h"

namespace verprobe {

// Fills the buffer with the next decoded bytes and learns where their line
// feeds lie; false when none came, or the reader has failed before (a
// failed reader reads no more).
static bool refill(TextLineReader *reader)
{
    if (reader->failed)
        return false;
    reader->position = reader->buffer;
    int16_t n = read_decoded(&reader->handle, reader->buffer,
                             reader->buffer_size);
    if (n > 0) {
        reader->count = n;
        index_line_feeds(&reader->line_feeds, reader->buffer, static_cast<size_t>(n));
        return true;
    }
    reader->count = 0;
    if (n < 0)
        reader->failed = true;
    return false;
}

// Takes buffered bytes to `to`, up to and including the next line feed and
// no further than `limit` (the piece buffer's place for its zero), and
// gives where they end in the piece buffer. *line_ended tells whether a
// line feed ended them.
static uint8_t *take_buffered(TextLineReader *reader, uint8_t *to, uint8_t *limit,
                              bool *line_ended)
{
    size_t from = static_cast<size_t>(reader->position - reader->buffer);
    size_t take = static_cast<size_t>(limit - to);
    if (static_cast<size_t>(reader->count) < take)
        take = static_cast<size_t>(reader->count);
    size_t end = line_feed_end(&reader->line_feeds, reader->buffer, from, from + take);
    *line_ended = end != 0;
    // Past a whole line the piece buffer's bytes mean nothing, so its copy
    // may run on as far as both buffers allow; other copies stop exactly.
    size_t slack = 0;
    if (*line_ended) {
        take = end - from;
        slack = static_cast<size_t>(limit + 1 - to);
    }
    copy_with_slack(to, reader->position, take, slack, reader->buffer_size - from);
    reader->position += take;
    reader->count = static_cast<int16_t>(reader->count - take);
    return to + take;
}

// The common piece: a whole line, already in the buffer, that fits the
// piece buffer. Taken in one step, or nothing is taken (false).
static bool take_whole_line(TextLineReader *reader, uint8_t *piece_buffer, int16_t capacity)
{
    size_t from = static_cast<size_t>(reader->position - reader->buffer);
    size_t room = static_cast<size_t>(capacity - 1);
    size_t count = static_cast<size_t>(reader->count);
    size_t end = line_feed_end(&reader->line_feeds, reader->buffer, from,
                               from + (count < room ? count : room));
    if (end == 0)
        return false;
    size_t take = end - from;
    copy_with_slack(piece_buffer, reader->position, take, static_cast<size_t>(capacity),
                    reader->buffer_size - from);
    piece_buffer[take] = 0;
    reader->position += take;
    reader->count = static_cast<int16_t>(count - take);
    return true;
}

TextLineReader *open(TextLineReader *reader, const char *name)
{
    reader->buffer_size = 0;  // no buffer yet: close is safe after a failed open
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
    index_line_feeds(&reader->line_feeds, block, 0);  // nothing buffered: no line feed
    reader->failed = false;
    return reader;
}

// Buffered bytes go to the piece a line (or what the buffer and the room
// hold of it) at a time; the buffer is refilled only when it is empty and
// the piece wants more.
uint8_t *next_piece(TextLineReader *reader, uint8_t *piece_buffer,
                    int16_t capacity)
{
    if (capacity < 1)
        return nullptr;  // not even room for the terminating zero
    // Where a line's end is a look-up, the common piece is worth a step of
    // its own (where it is a search, the loop below is as quick, and smaller).
    if (kLineEndsLookedUp && take_whole_line(reader, piece_buffer, capacity))
        return piece_buffer;
    uint8_t *write_point = piece_buffer;
    uint8_t *const limit = piece_buffer + (capacity - 1);  // room for the zero
    bool line_ended = false;
    while (!line_ended && write_point != limit) {
        if (reader->count == 0 && !refill(reader)) {
            if (write_point == piece_buffer)
                return nullptr;  // the piece buffer is left untouched
            break;
        }
        write_point = take_buffered(reader, write_point, limit, &line_ended);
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
