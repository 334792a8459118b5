// What the layers' tests, the fault sweep and the fuzzer share between the
// scripted platform and the reference: scripting a run from a schedule,
// reading back the reads it made, and driving the line reader piece by
// piece. It reports in words instead of through a test framework.
#ifndef VERPROBE_TESTS_PIECE_CHECK_H
#define VERPROBE_TESTS_PIECE_CHECK_H

#include <stdint.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "reference_probe.h"

// Resets the scripted platform to an existing file answering as scheduled.
fake::Platform &script(const std::string &file, const reference::Schedule &schedule);

// Every read the run made so far, with its size and result.
std::vector<reference::Read> reads_made();

// Opens the game file, asks for pieces into a buffer of exactly capacity
// bytes until none comes and once more after that, then closes. Gives ""
// when exactly the expected pieces came, each followed by its zero byte
// with no byte of the buffer past that zero changed (but past a whole
// line's, where the reader may leave bytes of no meaning), and none twice;
// otherwise what differed first.
std::string read_and_compare_pieces(const std::vector<std::string> &expected,
                                    int16_t capacity = 256);

#endif
