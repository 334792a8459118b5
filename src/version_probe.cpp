// The decision: read game.con piece by piece until the version line (1) or
// the stop line (0) is met, or the pieces run out (0).
#include "version_probe.h"

#include "byte_scan.h"
#include "text_line_reader.h"

namespace verprobe {

// Exact equality of the piece, up to its first zero byte, with the marker:
// the marker's text and then the zero, no folding or trimming of any kind.
template <size_t N>
static bool piece_is(const uint8_t *piece, const char (&marker)[N])
{
    static_assert(N <= kPieceCapacity, "the piece buffer holds the marker and its zero");
    return same_bytes(piece, reinterpret_cast<const uint8_t *>(marker), N);
}

MarkerMatch match_marker(const uint8_t *piece)
{
    // Both markers begin alike, so the first byte rejects nearly every piece.
    static_assert(kVersionLine[0] == kStopLine[0], "the markers share their first byte");
    if (piece[0] != static_cast<uint8_t>(kVersionLine[0]))
        return kNeitherMarker;
    if (piece_is(piece, kVersionLine))
        return kVersionMarker;
    if (piece_is(piece, kStopLine))
        return kStopMarker;
    return kNeitherMarker;
}

uint8_t run_version_probe()
{
    TextLineReader reader;
    uint8_t piece[kPieceCapacity];
    if (open(&reader, kGameFile) == nullptr)
        return 0;
    uint8_t status = 0;
    while (next_piece(&reader, piece, kPieceCapacity) != nullptr) {
        MarkerMatch match = match_marker(piece);
        if (match != kNeitherMarker) {
            status = match == kVersionMarker;
            break;
        }
    }
    close(&reader);  // a failed close leaves the decided status as it is
    return status;
}

}  // namespace verprobe
