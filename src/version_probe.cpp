// The decision: read game.con piece by piece until the version line (1) or
// the stop line (0) is met, or the pieces run out (0).
#include "version_probe.h"

#include "text_line_reader.h"
#include "vector_scan.h"

namespace verprobe {


#if VERPROBE_BLOCKS
// The markers as two whole blocks each, zeros after their text, so that a
// piece is compared with them up to and including its zero byte in two
// steps. The piece buffer holds the two blocks; its bytes past the zero
// take no part.
struct Marker {
    uint8_t blocks[2 * kBlockSize];
    unsigned length;  // of the text
};
static const Marker kVersionBlocks = {"Velkorand Version 1.4\n", sizeof kVersionLine - 1};
static const Marker kStopBlocks = {"Velkorand GAME.CON file.\n", sizeof kStopLine - 1};

// Exact equality of the piece, up to its first zero byte, with the marker:
// same length, same bytes, no folding or trimming of any kind. The first
// byte rejects nearly every piece.
static bool piece_equals(const uint8_t *piece, const Marker &marker)
{
    if (piece[0] != marker.blocks[0])
        return false;
    unsigned same =
        mask_of(equal_bytes(load_block(piece), load_block(marker.blocks))) |
        mask_of(equal_bytes(load_block(piece + kBlockSize),
                            load_block(marker.blocks + kBlockSize))) << kBlockSize;
    unsigned text_and_zero = (1u << (marker.length + 1)) - 1;
    return (same & text_and_zero) == text_and_zero;
}
#else

// Exact equality of the piece, up to its first zero byte, with the marker:
// same length, same bytes, no folding or trimming of any kind.
static bool piece_equals(const uint8_t *piece, const char *marker)
{
    for (; *marker != '\0'; piece++, marker++) {
        if (*piece != static_cast<uint8_t>(*marker))
            return false;
    }
    return *piece == 0;
}
#endif

MarkerMatch match_marker(const uint8_t *piece)
{
#if VERPROBE_BLOCKS
    if (piece_equals(piece, kVersionBlocks))
        return kVersionMarker;
    if (piece_equals(piece, kStopBlocks))
        return kStopMarker;
#else
    if (piece_equals(piece, kVersionLine))
        return kVersionMarker;
    if (piece_equals(piece, kStopLine))
        return kStopMarker;
#endif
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
