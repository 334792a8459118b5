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

// The marker texts, their lengths without the line feed and zero byte.
struct MarkerText {
    const char *text;
    uint8_t length;
};
static const MarkerText kMarkers[] = {
    {kVersionLine, sizeof kVersionLine - 2},
    {kStopLine, sizeof kStopLine - 2},
};
// "Velkorand Version ": the version line's words, before its number.
static const MarkerText kVersionWords = {kVersionLine, sizeof kVersionLine - 5};

// Matches the front of bytes[0, span) against the marker's first length
// bytes: a run of blanks and tabs stands for one of its blanks (kSpacing
// unless it is that one blank), and letters may differ in case
// (kLetterCase). Gives the number of bytes matched, or -1 for no match;
// adds the differences met to *reasons.
static int match_text(const uint8_t *bytes, unsigned span, const MarkerText &marker,
                      unsigned *reasons)
{
    unsigned at = 0, found = 0;
    for (unsigned i = 0; i < marker.length; i++) {
        uint8_t wanted = static_cast<uint8_t>(marker.text[i]);
        if (wanted == ' ') {
            unsigned run = at;
            while (at < span && blank(bytes[at]))
                at++;
            if (at == run)
                return -1;
            if (at - run > 1 || bytes[run] != ' ')
                found |= kSpacing;
            continue;
        }
        if (at == span || fold(bytes[at]) != fold(wanted))
            return -1;
        if (bytes[at++] != wanted)
            found |= kLetterCase;
    }
    *reasons |= found;
    return static_cast<int>(at);
}

bool ends_with_marker_text(const uint8_t *bytes, unsigned length)
{
    for (const MarkerText &marker : kMarkers) {
        unsigned n = marker.length, differences = 0;
        if (length >= n && match_text(bytes + length - n, n, marker, &differences) == int(n) &&
            differences == 0)
            return true;
    }
    return false;
}

static bool version_number(uint8_t byte)
{
    return (byte >= '0' && byte <= '9') || byte == '.';
}

// The end of the version number that starts at from: digits and dots, a
// dot at its end left out (it ends a sentence: "1.4.").
static unsigned version_number_end(const uint8_t *text, unsigned from, unsigned span)
{
    unsigned end = from;
    while (end < span && version_number(text[end]))
        end++;
    while (end > from && text[end - 1] == '.')
        end--;
    return end;
}

// "Velkorand Version " and a number: another version, or the version
// line's own number with more text after it. Adds the reasons to miss, and
// where the number lies in text; false for neither.
static bool classify_version_words(const uint8_t *text, unsigned span, NearMiss *miss)
{
    unsigned differences = 0;
    int words = match_text(text, span, kVersionWords, &differences);
    if (words < 0)
        return false;
    unsigned number = static_cast<unsigned>(words);
    unsigned end = version_number_end(text, number, span);
    if (end == number)
        return false;
    const char *own = kVersionLine + kVersionWords.length;  // "1.4"
    unsigned own_length = kMarkers[0].length - kVersionWords.length;
    bool same = end - number == own_length;
    for (unsigned i = 0; same && i < own_length; i++)
        same = text[number + i] == static_cast<uint8_t>(own[i]);
    miss->reasons |= differences | (end < span ? kTextAfter : 0) | (same ? 0 : kOtherVersion);
    miss->version_start = static_cast<uint16_t>(number);
    miss->version_length = static_cast<uint16_t>(end - number);
    return true;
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
    // Blanks in front, unless they belong to other text in front.
    unsigned before = start > 0 ? kBlankBefore : 0;
    const uint8_t *text = piece + start;
    unsigned span = end - start;
    unsigned differences = 0;
    // The text is a marker's, or ends with one: no reason at all if it is
    // the marker.
    for (const MarkerText &marker : kMarkers) {
        for (unsigned from = 0; from < span; from++) {
            differences = 0;
            if (match_text(text + from, span - from, marker, &differences) ==
                static_cast<int>(span - from)) {
                miss.reasons = around | differences | (from > 0 ? unsigned(kTextBefore) : before);
                return miss;
            }
        }
    }
    miss.reasons = around | before;
    if (classify_version_words(text, span, &miss)) {
        miss.version_start = static_cast<uint16_t>(miss.version_start + start);
        return miss;
    }
    // The stop line's text, and more after it.
    differences = 0;
    if (match_text(text, span, kMarkers[1], &differences) > 0) {
        miss.reasons |= differences | kTextAfter;
        return miss;
    }
    miss.reasons = 0;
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
        "letter case", "spacing", "blank before", "blank after", "no line end", "after a cut",
        "version ", "text before", "text after", "split by a cut", "zero byte",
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
