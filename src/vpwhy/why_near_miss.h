// Pieces that almost equal a marker line, and why they do not.
#ifndef VERPROBE_WHY_NEAR_MISS_H
#define VERPROBE_WHY_NEAR_MISS_H

#include <stdint.h>

namespace verprobe {

// Why a piece is not the marker it resembles; several may hold at once.
// The order of the bits is the order of their words in the report.
enum NearMissReason : uint16_t {
    kLetterCase = 1 << 0,
    kSpacing = 1 << 1,       // blanks doubled, or a tab, between the words
    kBlankBefore = 1 << 2,   // blanks or tabs in front of the text
    kBlankAfter = 1 << 3,    // blanks or tabs after it
    kNoLineEnd = 1 << 4,     // the data ends right after the text
    kAfterCut = 1 << 5,      // not at the start of its line
    kOtherVersion = 1 << 6,  // "Velkorand Version" with another number
    kTextBefore = 1 << 7,    // other bytes in front of the text
    kTextAfter = 1 << 8,     // other bytes after it ("1.4 beta", "1.4;")
    kSplitByCut = 1 << 9,    // a long line ends with the text, cut apart
    kZeroByte = 1 << 10,     // zero bytes among the text's
};

struct NearMiss {
    uint16_t reasons;  // 0: not a near miss
    uint16_t version_start, version_length;  // the other number, in the piece
};

// piece holds length bytes (a zero byte among them is data); line_start
// tells whether it begins its line.
NearMiss classify_piece(const uint8_t *piece, unsigned length, bool line_start);

// As classify_piece, and also a piece that would be a marker, or a near
// miss, but for the zero bytes in it.
NearMiss classify_with_zero_bytes(const uint8_t *piece, unsigned length, bool line_start);

// Whether bytes [0, length) end with a marker's text (not its line feed).
bool ends_with_marker_text(const uint8_t *bytes, unsigned length);

// The reasons in words, joined by ", ", added to the report's line.
void line_add_reasons(const NearMiss &miss, const uint8_t *piece);

}  // namespace verprobe

#endif
