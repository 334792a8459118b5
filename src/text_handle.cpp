// DOS text decoding, in place in the caller's buffer: every carriage
// return is dropped and the first Ctrl-Z ends the data for good.
#include "text_handle.h"

#include "platform/platform.h"
#include "vector_scan.h"
#include "word_scan.h"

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
    return n < 0 ? -1 : n;
}

#if VERPROBE_BLOCKS
// Drops from the block the CRs set in crs, gathering its other bytes at its
// start, and gives how many bytes it keeps. The first CR goes with no
// branch (with none, index 16 drops nothing); a second one is rare.
static unsigned drop_carriage_returns(Block *block, unsigned crs)
{
    unsigned first = lowest_bit(crs | 1u << kBlockSize);
    *block = drop_byte(*block, first);
    unsigned kept = kBlockSize - 1 + (first >> 4);  // first >> 4: 1 for none
    // Dropping a byte moves the CRs above it down by one.
    for (crs = (crs & (crs - 1)) >> 1; crs != 0; crs = (crs & (crs - 1)) >> 1) {
        *block = drop_byte(*block, lowest_bit(crs));
        kept--;
    }
    return kept;
}

// Decodes from..end in place to out onwards (out never ahead of from) and
// gives where the writing stopped; a Ctrl-Z sets the end-of-data mark and
// ends the data there. The bytes before the first CR or Ctrl-Z stay where
// they are. From there on, each block is loaded whole before any store
// reaches it and is stored at out less its CRs (what a store writes past the
// bytes it keeps is overwritten by the next one, or lies past the end); the
// last few bytes go one at a time. A Ctrl-Z is only noted on the way: as
// nothing but CRs was dropped, the data then ends at the first Ctrl-Z of
// what was written.
static uint8_t *decode(DosTextHandle *text, const uint8_t *from,
                       const uint8_t *end, uint8_t *out)
{
    uint8_t *const start = out;
    while (out == from && end - from >= kBlockSize) {
        Block block = load_block(from);
        if (mask_of(either(equal_bytes(block, splat(kCarriageReturn)),
                           equal_bytes(block, splat(kCtrlZ)))) != 0)
            break;
        from += kBlockSize;
        out += kBlockSize;
    }
    Block ctrl_z_seen = splat(0);
    for (ptrdiff_t blocks = (end - from) / kBlockSize; blocks > 0; blocks--) {
        Block block = load_block(from);
        from += kBlockSize;
        ctrl_z_seen = either(ctrl_z_seen, equal_bytes(block, splat(kCtrlZ)));
        unsigned kept = drop_carriage_returns(&block, byte_mask(block, kCarriageReturn));
        store_block(out, block);
        out += kept;
    }
    bool ctrl_z_met = mask_of(ctrl_z_seen) != 0;
    for (; from != end; from++) {
        if (*from != kCarriageReturn)
            *out++ = *from;
        ctrl_z_met |= *from == kCtrlZ;
    }
    if (!ctrl_z_met)
        return out;
    text->data_ended = true;
    uint8_t *data_end = start;
    while (*data_end != kCtrlZ)
        data_end++;
    return data_end;
}
#else
// Decodes from..end in place to out onwards (out never ahead of from) and
// gives where the writing stopped. A Ctrl-Z sets the end-of-data mark and
// ends the decoding there. Words that hold neither a CR nor a Ctrl-Z move
// whole; a word that holds one is taken byte by byte up to its first CR.
static uint8_t *decode(DosTextHandle *text, const uint8_t *from,
                       const uint8_t *end, uint8_t *out)
{
    while (from != end) {
        const uint8_t *stop = end;
        if (kScanByWords && end - from >= kWordSize) {
            Word word = load_word(from);
            if (!word_holds(word, kCarriageReturn) && !word_holds(word, kCtrlZ)) {
                store_word(out, word);
                out += kWordSize;
                from += kWordSize;
                continue;
            }
            stop = from + kWordSize;
        }
        while (from != stop) {
            uint8_t byte = *from++;
            if (byte == kCarriageReturn)
                break;
            if (byte == kCtrlZ) {
                text->data_ended = true;
                return out;
            }
            *out++ = byte;
        }
    }
    return out;
}
#endif

int16_t read_decoded(DosTextHandle *text, uint8_t *buffer, uint16_t count)
{
    if (text->data_ended)
        return 0;
    for (;;) {
        int16_t raw = read_raw(text, buffer, count);
        if (raw <= 0)
            return raw;
        uint8_t last = buffer[raw - 1];
        uint8_t *out = decode(text, buffer, buffer + raw, buffer);
        // A CR at the end of a chunk is resolved by a one-byte look-ahead
        // read, so that a CR LF pair split between chunks still gives its
        // LF in this call. A failed or empty look-ahead adds nothing.
        if (last == kCarriageReturn && !text->data_ended) {
            uint8_t ahead;
            if (read_raw(text, &ahead, 1) == 1)
                out = decode(text, &ahead, &ahead + 1, out);
        }
        int16_t written = static_cast<int16_t>(out - buffer);
        if (written > 0 || text->data_ended)
            return written;
        // Only carriage returns so far: read on.
    }
}

int16_t close(DosTextHandle *text)
{
    int16_t result = platform::close_file(text->handle);
    text->handle = -1;
    return result < 0 ? -1 : 0;
}

}  // namespace verprobe
