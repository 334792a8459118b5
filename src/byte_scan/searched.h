// The scanning operations (byte_scan.h) that the machine-word and the
// single-byte implementations both build from their own find_byte,
// drop_byte and copy_bytes: nothing is learnt ahead and nothing is touched
// past the data.
#ifndef VERPROBE_BYTE_SCAN_SEARCHED_H
#define VERPROBE_BYTE_SCAN_SEARCHED_H

namespace verprobe {

// The stop found first, then the drop values taken out of the bytes before
// it: nothing is touched past count.
const size_t kScanSlack = 0;

inline size_t drop_until(uint8_t *bytes, size_t count, uint8_t drop, uint8_t stop, bool *stopped)
{
    size_t end = find_byte(bytes, count, stop);
    *stopped = end != count;
    return drop_byte(bytes, end, drop);
}

// Each line feed is searched for when asked.
struct LineFeeds {};

inline void note_line_feeds(LineFeeds *, const uint8_t *, size_t) {}

inline size_t line_feed_end(const LineFeeds *, const uint8_t *bytes, size_t from,
                            size_t limit, size_t)
{
    size_t at = from + find_byte(bytes + from, limit - from, kLineFeedByte);
    return at == limit ? 0 : at + 1;
}

inline void copy_with_slack(uint8_t *to, const uint8_t *from, size_t count, size_t)
{
    copy_bytes(to, from, count);
}

inline bool same_bytes(const uint8_t *a, const uint8_t *b, size_t count)
{
    for (size_t i = 0; i != count; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace verprobe

#endif
