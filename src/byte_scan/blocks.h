// The scanning operations (byte_scan.h) in 16-byte SSE2 blocks: 16 bytes
// are compared with a value in one step and the outcome read as a mask,
// bit i for byte i.
#ifndef VERPROBE_BYTE_SCAN_BLOCKS_H
#define VERPROBE_BYTE_SCAN_BLOCKS_H

#include <emmintrin.h>

namespace verprobe {

typedef __m128i Block;
const size_t kBlockSize = 16;
const size_t kGroupSize = 64;  // four blocks, one bit each in a 64-bit mask
// Pieces up to this long (nearly every line of text) are copied as eight
// whole blocks where the piece buffer has room: one step with no loop and
// no branch on the length.
const size_t kSlackCopy = 128;

// Any alignment.
inline Block load_block(const uint8_t *from)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
}

inline void store_block(uint8_t *to, Block block)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), block);
}

// Bit i set where byte i of block is value.
inline unsigned byte_mask(Block block, uint8_t value)
{
    Block same = _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(value)));
    return static_cast<unsigned>(_mm_movemask_epi8(same));
}

// Bit i set where byte i of the 64 bytes at group is value.
inline uint64_t group_mask(const uint8_t *group, uint8_t value)
{
    return uint64_t(byte_mask(load_block(group), value)) |
           uint64_t(byte_mask(load_block(group + 16), value)) << 16 |
           uint64_t(byte_mask(load_block(group + 32), value)) << 32 |
           uint64_t(byte_mask(load_block(group + 48), value)) << 48;
}

// The index of the lowest bit set in mask, which is not 0.
inline unsigned lowest_bit(uint64_t mask)
{
    return static_cast<unsigned>(__builtin_ctzll(mask));
}

// The block less its byte at index (16: none): the bytes above it move down
// by one and the top byte becomes 0. The choice of each byte, read off a
// row of 16 ones and 16 zeros at 16 - index, needs no branch.
inline Block drop_lane(Block block, unsigned index)
{
    static const uint8_t kOnesThenZeros[2 * kBlockSize] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Block keep = load_block(kOnesThenZeros + kBlockSize - index);
    return _mm_or_si128(_mm_and_si128(keep, block),
                        _mm_andnot_si128(keep, _mm_srli_si128(block, 1)));
}

// True when one of the 128 bytes at groups is value: one mask for them all.
inline bool two_groups_hold(const uint8_t *groups, uint8_t value)
{
    Block v = _mm_set1_epi8(static_cast<char>(value));
    Block any = _mm_cmpeq_epi8(load_block(groups), v);
    for (size_t i = kBlockSize; i != 2 * kGroupSize; i += kBlockSize)
        any = _mm_or_si128(any, _mm_cmpeq_epi8(load_block(groups + i), v));
    return _mm_movemask_epi8(any) != 0;
}

// A group at a time, its value found by its mask with no loop over its
// blocks (most searches end in the first group); past a first group
// without the value, two at a time while they hold none; then blocks, then
// single bytes.
inline size_t find_byte(const uint8_t *bytes, size_t count, uint8_t value)
{
    size_t i = 0;
    if (kGroupSize <= count) {
        uint64_t found = group_mask(bytes, value);
        if (found != 0)
            return lowest_bit(found);
        i = kGroupSize;
        while (i + 2 * kGroupSize <= count && !two_groups_hold(bytes + i, value))
            i += 2 * kGroupSize;
        for (; i + kGroupSize <= count; i += kGroupSize) {
            found = group_mask(bytes + i, value);
            if (found != 0)
                return i + lowest_bit(found);
        }
    }
    for (; i + kBlockSize <= count; i += kBlockSize) {
        unsigned found = byte_mask(load_block(bytes + i), value);
        if (found != 0)
            return i + lowest_bit(found);
    }
    while (i != count && bytes[i] != value)
        i++;
    return i;
}

// The block less all the values set in found, and how many bytes it keeps.
// The first goes with no branch (with none, index 16 drops nothing); more
// than one in a block is rare.
inline Block drop_all(Block block, unsigned found, size_t *kept)
{
    unsigned first = lowest_bit(found | 1u << kBlockSize);
    block = drop_lane(block, first);
    *kept = kBlockSize - 1 + (first >> 4);  // first >> 4: 1 for none
    // Dropping a byte moves the values above it down by one.
    for (found = (found & (found - 1)) >> 1; found != 0; found = (found & (found - 1)) >> 1) {
        block = drop_lane(block, lowest_bit(found));
        --*kept;
    }
    return block;
}

// A pair of blocks read ahead for drop_until: the pair, where its drop
// values lie, and the 32 bytes after the first of them (after the pair,
// for none).
struct DropStep {
    Block low, high;
    Block after_low, after_high;
    uint64_t found;  // bit i: byte i is the drop value
    size_t first;    // index of the first; 32 for none
};

// Reads at[0, 65); adds the pair's stop values to *stops.
inline DropStep read_drop_step(const uint8_t *at, Block drop, Block stop, Block *stops)
{
    DropStep step;
    step.low = load_block(at);
    step.high = load_block(at + kBlockSize);
    step.found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(step.low, drop))) |
                 uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(step.high, drop))))
                     << kBlockSize;
    *stops = _mm_or_si128(*stops, _mm_or_si128(_mm_cmpeq_epi8(step.low, stop),
                                               _mm_cmpeq_epi8(step.high, stop)));
    step.first = lowest_bit(step.found | uint64_t(1) << 2 * kBlockSize);
    step.after_low = load_block(at + step.first + 1);
    step.after_high = load_block(at + step.first + 1 + kBlockSize);
    return step;
}

// Stores a step's pair at out less its drop values; gives where the next
// pair goes. With at most one, by overlapping stores: the pair, then from
// the value's place on the 32 bytes after it (with none, past the pair:
// bytes the next pair overwrites). With more (rare), each block less its
// values shifted out one by one.
inline uint8_t *store_step(uint8_t *out, const DropStep &step)
{
    if ((step.found & (step.found - 1)) != 0) {
        size_t kept_low, kept_high;
        store_block(out, drop_all(step.low, static_cast<unsigned>(step.found) & 0xFFFF, &kept_low));
        store_block(out + kept_low, drop_all(step.high, static_cast<unsigned>(step.found >> kBlockSize),
                                             &kept_high));
        return out + kept_low + kept_high;
    }
    store_block(out, step.low);
    store_block(out + kBlockSize, step.high);
    store_block(out + step.first, step.after_low);
    store_block(out + step.first + kBlockSize, step.after_high);
    return out + 2 * kBlockSize - 1 + (step.first >> 5);  // first >> 5: 1 for none
}

// The bytes past the data that drop_until and copy_with_slack may touch:
// drop_until writes up to 64 past count and reads up to 65 past it; the
// copy of a piece of up to 128 bytes reads 128 from the piece's start.
const size_t kScanSlack = 128;
static_assert(kScanSlack >= kSlackCopy && kScanSlack >= 65, "the slack covers every touch");

// The 128 bytes at `at`: whether they hold a drop value; their stop values
// added to *stops.
inline bool span_holds(const uint8_t *at, Block drop, Block stop, Block *stops)
{
    Block drops = _mm_setzero_si128(), more_stops = _mm_setzero_si128();
    for (size_t i = 0; i != 2 * kGroupSize; i += kBlockSize) {
        Block block = load_block(at + i);
        drops = _mm_or_si128(drops, _mm_cmpeq_epi8(block, drop));
        more_stops = _mm_or_si128(more_stops, _mm_cmpeq_epi8(block, stop));
    }
    *stops = _mm_or_si128(*stops, more_stops);
    return _mm_movemask_epi8(drops) != 0;
}

// Drops the drop values of bytes[at, count) into place from bytes + at on,
// a pair at a time, their stop values added to *stops; gives where the kept
// bytes end. The pairs run whole past count into the drop values set there.
inline uint8_t *drop_pairs(uint8_t *bytes, size_t at, size_t count, Block drop, Block stop,
                           Block *stops)
{
    const size_t kPair = 2 * kBlockSize;
    uint8_t *out = bytes + at;
    // Two steps in turn, so that neither is copied into the other.
    DropStep even = read_drop_step(bytes + at, drop, stop, stops), odd;
    for (;; at += 2 * kPair) {
        if (at + kPair >= count)
            return store_step(out, even);
        odd = read_drop_step(bytes + at + kPair, drop, stop, stops);
        VERPROBE_EXPECT(out <= bytes + at);
        out = store_step(out, even);
        if (at + 2 * kPair >= count)
            return store_step(out, odd);
        even = read_drop_step(bytes + at + 2 * kPair, drop, stop, stops);
        VERPROBE_EXPECT(out <= bytes + at + kPair);
        out = store_step(out, odd);
    }
}

// One pass, with no search for a stop: the stop values are only noted, and
// the kept bytes cut at the first of them afterwards (dropping values and
// cutting at a stop give the same bytes in either order). The 32 bytes
// after the data are set to the drop value, so that the last pair is whole
// and its bytes past the data go like any other drop value. Text with CRs
// has one in its first 64 bytes nearly always, and its pairs start there;
// otherwise the bytes before the first drop value stay where they are,
// looked at 128 at a time (long lines, text with LF alone). Each pair goes
// to `out`, never ahead of where it was read; its overlapping stores run up
// to 32 bytes past its end onto bytes not yet read, so each pair is read
// before the stores of the pair before it.
inline size_t drop_until(uint8_t *bytes, size_t count, uint8_t drop, uint8_t stop, bool *stopped)
{
    const Block drop_block = _mm_set1_epi8(static_cast<char>(drop));
    const Block stop_block = _mm_set1_epi8(static_cast<char>(stop));
    store_block(bytes + count, drop_block);
    store_block(bytes + count + kBlockSize, drop_block);
    Block stops = _mm_setzero_si128();
    size_t at = 0;
    if (group_mask(bytes, drop) == 0) {
        while (at + 2 * kGroupSize <= count && !span_holds(bytes + at, drop_block, stop_block, &stops))
            at += 2 * kGroupSize;
    }
    size_t kept = count;
    if (at != count)
        kept = static_cast<size_t>(drop_pairs(bytes, at, count, drop_block, stop_block, &stops) - bytes);
    *stopped = _mm_movemask_epi8(stops) != 0;
    return *stopped ? find_byte(bytes, kept, stop) : kept;
}

// The offsets of the line feeds in order, found a group at a time, so that
// where a line ends is looked up rather than searched for line by line:
// the look-up for a line waits on no search for the line before it.
struct LineFeeds {
    uint16_t at[kNotedBytes + 1];  // the offsets, then the count noted
};
const uint64_t kTopBit = uint64_t(1) << 63;

// Appends the line feeds of the group at offset `group` (bit i: byte i)
// to the entries from n on; gives the new count. The first two entries are
// written whatever the group holds, and n counts only those that are line
// feeds (a write past them is overwritten later), so that most groups take
// no branch on how many they hold. The top bit stands in for a missing one.
inline size_t list_group(LineFeeds *feeds, size_t n, size_t group, uint64_t found)
{
    uint64_t second = found & (found - 1);
    feeds->at[n] = static_cast<uint16_t>(group + lowest_bit(found | kTopBit));
    n += found != 0;
    feeds->at[n] = static_cast<uint16_t>(group + lowest_bit(second | kTopBit));
    n += second != 0;
    for (uint64_t more = second & (second - 1); more != 0; more &= more - 1)
        feeds->at[n++] = static_cast<uint16_t>(group + lowest_bit(more));
    return n;
}

// Reads whole groups: past count, up to the next multiple of 64 bytes, the
// bytes are read and their bits cleared.
inline void note_line_feeds(LineFeeds *feeds, const uint8_t *bytes, size_t count)
{
    VERPROBE_EXPECT(count <= kNotedBytes);
    size_t n = 0, group = 0;
    for (; group + kGroupSize <= count; group += kGroupSize)
        n = list_group(feeds, n, group, group_mask(bytes + group, kLineFeedByte));
    if (group != count) {  // a last group of fewer bytes
        uint64_t within = (uint64_t(1) << (count - group)) - 1;
        const uint8_t *last = bytes + (count - 1) / kGroupSize * kGroupSize;  // that is, group
        n = list_group(feeds, n, group, group_mask(last, kLineFeedByte) & within);
    }
    feeds->at[n] = static_cast<uint16_t>(count);  // no line feed there: past every limit
}

// The first line feed at or after `from` is the one after the `passed`
// that lie before it: an entry of the list, with no look at the bytes.
inline size_t line_feed_end(const LineFeeds *feeds, const uint8_t *, size_t, size_t limit,
                            size_t passed)
{
    size_t at = feeds->at[passed];
    return at < limit ? at + 1 : 0;
}

// Whole blocks, the last one ending at count (it may overlap the one
// before); fewer than 16 bytes go one at a time.
inline void copy_bytes(uint8_t *to, const uint8_t *from, size_t count)
{
    if (count < kBlockSize) {
        for (size_t i = 0; i != count; i++)
            to[i] = from[i];
        return;
    }
    for (size_t i = 0; i + kBlockSize < count; i += kBlockSize)
        store_block(to + i, load_block(from + i));
    store_block(to + count - kBlockSize, load_block(from + count - kBlockSize));
}

// Short enough, with room enough: kSlackCopy bytes as whole blocks (both
// tests taken as one, a single branch).
inline void copy_with_slack(uint8_t *to, const uint8_t *from, size_t count, size_t to_room)
{
    if ((count <= kSlackCopy) & (to_room >= kSlackCopy)) {
        Block b[kSlackCopy / kBlockSize];
        for (size_t i = 0; i != kSlackCopy / kBlockSize; i++)
            b[i] = load_block(from + i * kBlockSize);
        for (size_t i = 0; i != kSlackCopy / kBlockSize; i++)
            store_block(to + i * kBlockSize, b[i]);
        return;
    }
    copy_bytes(to, from, count);
}

// From 16 to 32 bytes, two blocks (overlapping) that must agree whole.
inline bool same_bytes(const uint8_t *a, const uint8_t *b, size_t count)
{
    if (count >= kBlockSize && count <= 2 * kBlockSize) {
        size_t last = count - kBlockSize;
        Block head = _mm_cmpeq_epi8(load_block(a), load_block(b));
        Block tail = _mm_cmpeq_epi8(load_block(a + last), load_block(b + last));
        return _mm_movemask_epi8(_mm_and_si128(head, tail)) == 0xFFFF;
    }
    for (size_t i = 0; i != count; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace verprobe

#endif
