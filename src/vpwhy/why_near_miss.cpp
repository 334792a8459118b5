#include "why_near_miss.h"

#include "version_probe.h"
#include "why_text.h"

namespace verprobe {

// A longer version number is shortened: the line needs the room.
const uint16_t kVersionColumns = 12;

static unsigned fold(unsigned byte)
{
    return byte - 'A' < 26 ? byte + ('a' - 'A') : byte;
}

static bool blank(uint8_t byte)
{
    return byte == ' ' || byte == '\t';
}

enum Likeness : uint8_t { kUnlike, kSame, kSameButCase };

// bytes against the first length bytes of text.
static Likeness compare(const uint8_t *bytes, const char *text, unsigned length)
{
    Likeness likeness = kSame;
    for (unsigned i = 0; i < length; i++) {
        uint8_t wanted = static_cast<uint8_t>(text[i]);
        if (bytes[i] == wanted)
            continue;
        if (fold(bytes[i]) != fold(wanted))
            return kUnlike;
        likeness = kSameButCase;
    }
    return likeness;
}

static unsigned case_reason(Likeness likeness)
{
    return likeness == kSameButCase ? kLetterCase : 0;
}

// The marker texts, their lengths without the line feed and zero byte.
struct MarkerText {
    const char *text;
    uint8_t length;
};
static const MarkerText kMarkers[] = {
    {kVersionLine, sizeof kVersionLine - 2},
    {kStopLine, sizeof kStopLine - 2},
};

bool ends_with_marker_text(const uint8_t *bytes, unsigned length)
{
    for (const MarkerText &marker : kMarkers) {
        unsigned n = marker.length;
        if (length >= n && compare(bytes + length - n, marker.text, n) == kSame)
            return true;
    }
    return false;
}

static bool version_number(uint8_t byte)
{
    return (byte >= '0' && byte <= '9') || byte == '.';
}

NearMiss classify_piece(const uint8_t *piece, unsigned length, bool line_start)
{
    NearMiss miss = {0, 0, 0};
    bool line_end = length > 0 && piece[length - 1] == '\n';
    unsigned start = 0, stop = length - (line_end ? 1 : 0);
    while (start < stop && blank(piece[start]))
        start++;
    unsigned end = stop;
    while (end > start && blank(piece[end - 1]))
        end--;
    // A piece without its line feed is the data's last, or a cut one.
    bool data_end = !line_end && length < kPieceCapacity - 1;
    unsigned around = (data_end ? kNoLineEnd : 0) | (line_start ? 0 : kAfterCut) |
                      (end < stop ? kBlankAfter : 0);
    unsigned before = start > 0 ? kBlankBefore : 0;
    const uint8_t *text = piece + start;
    unsigned span = end - start;
    for (const MarkerText &marker : kMarkers) {
        // The text ends with the marker's: no reason at all if it is the marker.
        unsigned n = marker.length;
        if (span < n)
            continue;
        Likeness tail = compare(text + span - n, marker.text, n);
        if (tail != kUnlike) {
            unsigned placed = span > n ? static_cast<unsigned>(kTextBefore) : before;
            miss.reasons = around | placed | case_reason(tail);
            return miss;
        }
    }
    // "Velkorand Version ": the version line but for its number.
    unsigned words = kMarkers[0].length - 3;
    if (span <= words)
        return miss;
    Likeness prefix = compare(text, kVersionLine, words);
    if (prefix == kUnlike)
        return miss;
    for (unsigned i = words; i < span; i++) {
        if (!version_number(text[i]))
            return miss;
    }
    miss.reasons = around | before | case_reason(prefix) | kOtherVersion;
    miss.version_start = start + words;
    miss.version_length = span - words;
    return miss;
}

NearMiss classify_with_zero_bytes(const uint8_t *piece, unsigned length, bool line_start)
{
    static uint8_t kept[kPieceCapacity];
    unsigned count = 0;
    for (unsigned i = 0; i < length; i++) {
        if (piece[i] != 0)
            kept[count++] = piece[i];
    }
    kept[count] = 0;
    // Without zero bytes, kept is the piece itself: positions in it hold.
    NearMiss miss = classify_piece(kept, count, line_start);
    if (count == length ||
        (miss.reasons == 0 && (!line_start || match_marker(kept) == kNeitherMarker)))
        return miss;
    // Positions in kept no longer point into the piece: no version shown.
    miss.reasons = (miss.reasons & ~kOtherVersion) | kZeroByte;
    return miss;
}

void line_add_reasons(const NearMiss &miss, const uint8_t *piece)
{
    static const char *const kWords[] = {
        "letter case", "blank before", "blank after", "no line end",
        "after a cut", "version ", "text before", "split by a cut", "zero byte",
    };
    const char *separator = "";
    for (unsigned bit = 0; bit < sizeof kWords / sizeof kWords[0]; bit++) {
        if ((miss.reasons & (1u << bit)) == 0)
            continue;
        line_add(separator);
        line_add(kWords[bit]);
        separator = ", ";
        if ((1u << bit) == kOtherVersion) {
            bool shortened = miss.version_length > kVersionColumns;
            line_add_bytes(piece + miss.version_start,
                           shortened ? kVersionColumns - 3 : miss.version_length,
                           kReportColumns);
            if (shortened)
                line_add("...");
        }
    }
}

}  // namespace verprobe
