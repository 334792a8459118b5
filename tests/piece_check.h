// Drives the line reader on the scripted platform, piece by piece, and
// holds each piece against the one expected. Shared by the fault sweep and
// the fuzzer, so it reports in words instead of through a test framework.
#ifndef VERPROBE_TESTS_PIECE_CHECK_H
#define VERPROBE_TESTS_PIECE_CHECK_H

#include <string>
#include <vector>

// Opens "game.con", asks for pieces until none comes and once more after
// that, then closes. Gives "" when exactly the expected pieces came, each
// followed by its zero byte, and none twice; otherwise what differed first.
std::string read_and_compare_pieces(const std::vector<std::string> &expected);

#endif
