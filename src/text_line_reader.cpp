// Line pieces cut from a buffered, decoded byte stream. The reader changes
// no byte: every value, a zero byte included, is data.
#include "text_line_reader.h"

#include "platform/platform.h"
#include "vector_scan.h"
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

// Copies from `from` to `to` up to and including a line feed, at most
// `count` bytes, and gives how many it copied. With blocks: while more than
// 16 bytes are left, a block with no line feed is copied whole; the block
// where the copy ends is blended into the bytes that `to` holds already, so
// that no byte past the copy changes. Blocks go as far as `block_limit`
// (their loads stay in the reader's buffer, their stores in the piece
// buffer); past it the bytes go one at a time.
static ptrdiff_t copy_line(const uint8_t *from, uint8_t *to, ptrdiff_t count,
                           ptrdiff_t block_limit)
{
    ptrdiff_t i = 0;
#if VERPROBE_BLOCKS
    // count never passes block_limit (the data lies in the reader's buffer,
    // the room leaves the zero's byte), so while more than 16 bytes are
    // left, a whole block lies in both buffers.
    for (; i + kBlockSize < count; i += kBlockSize) {
        Block block = load_block(from + i);
        unsigned line_feeds = byte_mask(block, kLineFeed);
        if (line_feeds != 0) {
            unsigned n = lowest_bit(line_feeds) + 1;
            store_block(to + i, blend(block, load_block(to + i), n));
            return i + n;
        }
        store_block(to + i, block);
    }
    if (i + kBlockSize <= block_limit) {  // 16 bytes or fewer left
        Block block = load_block(from + i);
        unsigned n = lowest_bit(byte_mask(block, kLineFeed) | 1u << (count - i - 1)) + 1;
        store_block(to + i, blend(block, load_block(to + i), n));
        return i + n;
    }
#else
    (void)block_limit;
    while (kScanByWords && count - i >= kWordSize &&
           !word_holds(load_word(from + i), kLineFeed)) {
        store_word(to + i, load_word(from + i));
        i += kWordSize;
    }
#endif
    while (i != count) {
        uint8_t byte = from[i];
        to[i++] = byte;
        if (byte == kLineFeed)
            break;
    }
    return i;
}

// Straight from the buffer, with no call per byte: copies buffered bytes to
// `to`, up to and including a line feed and at most `room` of them (the
// piece buffer holds `room` bytes more from `to` on, and the zero after
// them), and gives where the copy ended.
static uint8_t *copy_buffered(TextLineReader *reader, uint8_t *to, int16_t room)
{
    uint8_t *from = reader->position;
    ptrdiff_t buffer_left = reader->buffer + reader->buffer_size - from;
    ptrdiff_t copied = copy_line(from, to, reader->count < room ? reader->count : room,
                                 buffer_left < room + 1 ? buffer_left : room + 1);
    reader->count = static_cast<int16_t>(reader->count - copied);
    reader->position = from + copied;
    return to + copied;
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
