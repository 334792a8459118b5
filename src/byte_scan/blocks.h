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
// whole blocks where the rooms allow: one step with no loop and no branch
// on the length.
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

// Two blocks read ahead for drop_byte: the pair, where the values lie in
// it, and the 32 bytes after its first value (after the pair, for none).
struct DropStep {
    Block low, high;
    Block after_low, after_high;
    uint64_t found;  // bit i: byte i is the value
    size_t first;    // index of the first value; 32 for none
};

// Reads up to at + 65.
inline DropStep read_drop_step(const uint8_t *at, uint8_t value)
{
    DropStep step;
    step.low = load_block(at);
    step.high = load_block(at + kBlockSize);
    step.found = byte_mask(step.low, value) | uint64_t(byte_mask(step.high, value)) << kBlockSize;
    step.first = lowest_bit(step.found | uint64_t(1) << 2 * kBlockSize);
    step.after_low = load_block(at + step.first + 1);
    step.after_high = load_block(at + step.first + 1 + kBlockSize);
    return step;
}

// Stores the pair at out less its values, one block and then the other,
// each shifting its values out one by one; gives how many bytes it keeps.
inline size_t store_pair_dropped(uint8_t *out, const DropStep &step)
{
    size_t kept_low, kept_high;
    store_block(out, drop_all(step.low, static_cast<unsigned>(step.found) & 0xFFFF, &kept_low));
    store_block(out + kept_low,
                drop_all(step.high, static_cast<unsigned>(step.found >> kBlockSize), &kept_high));
    return kept_low + kept_high;
}

// Stores a step's pair at out less its values: with at most one, by the
// overlapping stores; gives where the next pair goes.
inline uint8_t *store_step(uint8_t *out, const DropStep &step)
{
    if ((step.found & (step.found - 1)) != 0)
        return out + store_pair_dropped(out, step);
    store_block(out, step.low);
    store_block(out + kBlockSize, step.high);
    store_block(out + step.first, step.after_low);
    store_block(out + step.first + kBlockSize, step.after_high);
    return out + 2 * kBlockSize - 1 + (step.first >> 5);  // first >> 5: 1 for none
}

// The blocks before the first value stay where they are. From there on the
// bytes go two blocks at a time to `out`, never ahead of where they were
// read. A pair holding at most one value takes overlapping stores, with no
// branch on where the value lies: the pair itself, then from the value's
// place on the 32 bytes after it. These run up to 32 bytes past the pair's
// end onto bytes not yet read (what they write there is overwritten later),
// so each pair is read before the stores of the pair before it. A pair
// holding more values, the last one read ahead, and the last few blocks
// are stored less their values shifted out one by one (rare, and short).
inline size_t drop_byte(uint8_t *bytes, size_t count, uint8_t value)
{
    // From the block of the first value, so that the blocks end at count
    // when it is a whole number of blocks (a full chunk).
    size_t from = find_byte(bytes, count, value) & ~(kBlockSize - 1);
    uint8_t *out = bytes + from;
    const size_t kPair = 2 * kBlockSize;
    if (from + kPair + 1 + kPair <= count) {
        // Two steps in turn, so that neither is copied into the other.
        DropStep even = read_drop_step(bytes + from, value), odd;
        for (;;) {
            if (from + kPair + kPair + 1 + kPair > count) {
                out += store_pair_dropped(out, even);  // no store past the pair
                break;
            }
            odd = read_drop_step(bytes + from + kPair, value);
            out = store_step(out, even);
            from += kPair;
            if (from + kPair + kPair + 1 + kPair > count) {
                out += store_pair_dropped(out, odd);  // no store past the pair
                break;
            }
            even = read_drop_step(bytes + from + kPair, value);
            out = store_step(out, odd);
            from += kPair;
        }
        from += kPair;
    }
    for (size_t kept; from + kBlockSize <= count; from += kBlockSize) {
        Block block = load_block(bytes + from);
        store_block(out, drop_all(block, byte_mask(block, value), &kept));
        out += kept;
    }
    for (; from != count; from++) {
        if (bytes[from] != value)
            *out++ = bytes[from];
    }
    return static_cast<size_t>(out - bytes);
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

// Short enough, with rooms enough: kSlackCopy bytes as whole blocks.
inline void copy_with_slack(uint8_t *to, const uint8_t *from, size_t count,
                            size_t to_room, size_t from_room)
{
    if ((count <= kSlackCopy) & (to_room >= kSlackCopy) & (from_room >= kSlackCopy)) {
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
