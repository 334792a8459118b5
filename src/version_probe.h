// The probe's entry: does the game.con in the current directory declare
// version 1.4? The answer is the exit status alone.
#ifndef VERPROBE_VERSION_PROBE_H
#define VERPROBE_VERSION_PROBE_H

#include <stdint.h>

namespace verprobe {

// 1 when the version line comes before the stop line, 0 in every other
// case, a missing or unreadable file included. Writes nothing; the file is
// closed before it returns.
uint8_t run_version_probe();

}  // namespace verprobe

#endif
