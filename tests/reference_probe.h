// The one independent account of what the probe does, for every test that
// needs expected decoded bytes, pieces, reads or statuses (the layers' unit
// tests, the fault sweep, the fuzzer). It looks at the whole file at once:
// the decoded text is the file up to its first Ctrl-Z with the carriage
// returns taken out, the pieces are that text cut after each line feed and
// every 255 bytes, and the system reads are derived from how many decoded
// bytes the reader needs. The marker texts are version_probe.h's.
#ifndef VERPROBE_TESTS_REFERENCE_PROBE_H
#define VERPROBE_TESTS_REFERENCE_PROBE_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace reference {

// How the scripted platform answers: raw read i (0-based) gives at most
// caps[i] bytes (each at least 1; no cap past the list), and read number
// fail_at (1-based; 0 for none) fails.
struct Schedule {
    std::vector<uint16_t> caps;
    int fail_at = 0;
};

struct Read {
    uint16_t requested;
    int16_t result;
    bool operator==(const Read &other) const
    {
        return requested == other.requested && result == other.result;
    }
};

struct Outcome {
    int status;                       // the probe's exit status
    std::vector<std::string> pieces;  // the pieces handed out, in order
    std::vector<Read> reads;          // every system read, in order
};

// The file's bytes up to its first Ctrl-Z, carriage returns removed.
std::string decoded(const std::string &file);

// Decoded text cut into pieces as a piece buffer of capacity bytes (2 or
// more) receives them: each ends after a line feed or after capacity - 1
// bytes; the last one may be cut short by the end of the text.
std::vector<std::string> pieces(const std::string &text, size_t capacity = 256);

// The whole probe on an existing file, stopping at the deciding piece.
Outcome probe(const std::string &file, const Schedule &schedule);

// The line reader alone, asked for pieces until it gives none, and once
// more after that.
Outcome read_all(const std::string &file, const Schedule &schedule);

}  // namespace reference

#endif
