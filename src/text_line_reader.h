// TextLineReader: hands a file's decoded text out as line pieces.
// A piece ends just after its line feed, after capacity - 1 bytes, or
// where the data ends, and is followed by a zero byte.
#ifndef VERPROBE_TEXT_LINE_READER_H
#define VERPROBE_TEXT_LINE_READER_H

#include <stdint.h>

#include "byte_scan.h"
#include "text_handle.h"

namespace verprobe {

const uint16_t kReaderBufferSize = 512;
static_assert(kReaderBufferSize <= kNotedBytes, "the line feeds of a refill are noted whole");
// The heap block: the buffer and, past it, the bytes that the scanning may
// touch past its data (kScanSlack). With the 16-byte blocks (x86-64) that
// is 128 more, 640 bytes: the decode runs its last 32-byte pair whole,
// storing past the data, and a whole line of up to 128 bytes is copied as
// eight blocks whatever its length, reading past the buffer's end. With
// words and single bytes (the DOS program among them), which touch nothing
// past the data, 512 bytes.
const uint16_t kReaderBlockSize = kReaderBufferSize + kScanSlack;

struct TextLineReader {
    int16_t count;         // bytes in the buffer not yet handed out
    bool failed;           // a read failed; sticky until close
    DosTextHandle handle;  // the open file
    uint16_t buffer_size;  // kReaderBufferSize once set up, 0 without one
    uint8_t *buffer;       // the heap block the reader refills (kReaderBlockSize)
    uint8_t *position;     // next byte to hand out
    // For speed only: where a line ends is looked up (byte_scan.h). The
    // count comes before the list: there the compiler keeps it in a register.
    size_t lines_taken;    // line feeds handed out since the last refill
    LineFeeds line_feeds;  // where that refill's line feeds lie
};

// Opens name read-only with text decoding. Gives reader, or nullptr when
// the file cannot be opened or the heap refuses (then nothing stays open).
TextLineReader *open(TextLineReader *reader, const char *name);

// Places the next piece in piece_buffer (capacity bytes, at least 1).
// Gives piece_buffer, or nullptr when the data has ended or a read failed.
// Past the zero byte, a piece that ends with its line feed may leave bytes
// of no meaning, up to the capacity; any other piece leaves the bytes past
// its zero as they were.
uint8_t *next_piece(TextLineReader *reader, uint8_t *piece_buffer,
                    int16_t capacity);

// Releases the buffer and closes the file: 0, or -1 when the close failed
// (or the open had failed: the reader is safe to close either way).
int16_t close(TextLineReader *reader);

}  // namespace verprobe

#endif
