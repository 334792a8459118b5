// The decision: read game.con piece by piece until the version line (1) or
// the stop line (0) is met, or the pieces run out (0).
#include "version_probe.h"

#include "text_line_reader.h"

namespace verprobe {

static const char kGameFile[] = "game.con";
static const char kVersionLine[] = "Velkorand Version 1.4\n";
static const char kStopLine[] = "Velkorand GAME.CON file.\n";
static const int16_t kPieceCapacity = 256;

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

uint8_t run_version_probe()
{
    TextLineReader reader;
    uint8_t piece[kPieceCapacity];
    if (open(&reader, kGameFile) == nullptr)
        return 0;
    uint8_t status = 0;
    while (next_piece(&reader, piece, kPieceCapacity) != nullptr) {
        if (piece_equals(piece, kVersionLine)) {
            status = 1;
            break;
        }
        if (piece_equals(piece, kStopLine))
            break;
    }
    close(&reader);  // a failed close leaves the decided status as it is
    return status;
}

}  // namespace verprobe
