// The probe's entry: does the game.con in the current directory declare
// version 1.4? The answer is the exit status alone.
#ifndef VERPROBE_VERSION_PROBE_H
#define VERPROBE_VERSION_PROBE_H

#include <stdint.h>

namespace verprobe {

// The file the probe reads, and the two marker lines a piece must equal
// exactly (text and line feed; no folding or trimming).
inline constexpr char kGameFile[] = "game.con";
inline constexpr char kVersionLine[] = "Velkorand Version 1.4\n";
inline constexpr char kStopLine[] = "Velkorand GAME.CON file.\n";

enum MarkerMatch : uint8_t { kNeitherMarker, kVersionMarker, kStopMarker };

// Which marker the piece equals, up to its first zero byte. The piece lies
// in a buffer of kPieceCapacity bytes, as next_piece leaves it.
const int16_t kPieceCapacity = 256;
MarkerMatch match_marker(const uint8_t *piece);

// 1 when the version line comes before the stop line, 0 in every other
// case, a missing or unreadable file included. Writes nothing; the file is
// closed before it returns.
uint8_t run_version_probe();

}  // namespace verprobe

#endif
