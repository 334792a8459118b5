// How the layers scan bytes: the few operations they need, the same on
// every target, each target's implementation in a file of its own:
//   byte_scan/blocks.h  16-byte SSE2 blocks (x86-64, where SSE2 is always
//                       there, so no check of the processor is needed)
//   byte_scan/words.h   machine words (other 64-bit targets)
//   byte_scan/bytes.h   single bytes (the 16-bit DOS build, where words
//                       are no quicker and cost room)
// (words and bytes share byte_scan/searched.h: the operations both build
// alike from their own search, drop and copy).
//
// VERPROBE_BLOCKS picks the blocks (1) or not (0); unset, x86-64 takes
// them. It changes the reader's record, so the whole program must agree:
// the build sets it once, as a definition of the layers that every file
// including them gets (CMake's VERPROBE_BLOCKS).
#ifndef VERPROBE_BYTE_SCAN_H
#define VERPROBE_BYTE_SCAN_H

#include <stddef.h>
#include <stdint.h>

#ifndef VERPROBE_BLOCKS
#if defined(__x86_64__) && defined(__SSE2__)
#define VERPROBE_BLOCKS 1
#else
#define VERPROBE_BLOCKS 0
#endif
#endif

// VERPROBE_EXPECT(condition): an invariant the layers rely on. The builds
// the tests run (VERPROBE_CHECKED) stop on the spot when one fails; the
// program as shipped compiles it to nothing.
#if VERPROBE_CHECKED
#define VERPROBE_EXPECT(condition) ((condition) ? (void)0 : __builtin_trap())
#else
#define VERPROBE_EXPECT(condition) ((void)0)
#endif

namespace verprobe {

// Each implementation also gives kScanSlack: how many bytes past its data a
// buffer handed to drop_until or copy_with_slack must have (0 where they
// touch none).

const uint8_t kLineFeedByte = 0x0A;
// The most bytes one note_line_feeds notes: a refill of the reader.
const size_t kNotedBytes = 512;

// What note_line_feeds learns of a buffer's line feeds (on some targets
// nothing: each line feed is then searched for when asked).
struct LineFeeds;

// The offset of the first value in bytes[0, count), or count when none.
inline size_t find_byte(const uint8_t *bytes, size_t count, uint8_t value);

// Keeps the bytes of bytes[0, count) before its first `stop` (all of them
// when none) less every `drop`, in order at the start; gives how many, and
// in *stopped whether a stop was met. May write the kScanSlack bytes past
// count (and past the kept bytes, leaves what it likes).
inline size_t drop_until(uint8_t *bytes, size_t count, uint8_t drop, uint8_t stop,
                         bool *stopped);

// Notes where the line feeds of bytes[0, count) lie, count <= kNotedBytes.
inline void note_line_feeds(LineFeeds *feeds, const uint8_t *bytes, size_t count);

// The offset just past the first line feed in bytes[from, limit), or 0 when
// none; feeds is what note_line_feeds noted of bytes, and `passed` how many
// of their line feeds lie before from.
inline size_t line_feed_end(const LineFeeds *feeds, const uint8_t *bytes, size_t from,
                            size_t limit, size_t passed);

// Copies exactly count bytes.
inline void copy_bytes(uint8_t *to, const uint8_t *from, size_t count);

// Copies count bytes; may write anything to to[count, to_room) (count is at
// most to_room) and read up to from[count + kScanSlack).
inline void copy_with_slack(uint8_t *to, const uint8_t *from, size_t count, size_t to_room);

// True when a[0, count) and b[0, count) agree.
inline bool same_bytes(const uint8_t *a, const uint8_t *b, size_t count);

}  // namespace verprobe

#if VERPROBE_BLOCKS
#include "byte_scan/blocks.h"
#elif SIZE_MAX > 0xFFFFFFFFu
#include "byte_scan/words.h"
#else
#include "byte_scan/bytes.h"
#endif

#endif
