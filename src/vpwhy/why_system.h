// What vpwhy needs of the system beyond the probe's own calls: writing its
// lines, and the system's own words for a failure. Each target links one
// implementation (src/platform/<target>/vpwhy_*.cpp); the tests a fake.
#ifndef VERPROBE_WHY_SYSTEM_H
#define VERPROBE_WHY_SYSTEM_H

#include <stdint.h>

namespace verprobe {
namespace why_system {

enum Stream : uint8_t { kStandardOutput, kStandardError };

// One line of text, followed by the system's line end (LF; CR LF on DOS
// and Windows).
void write_line(Stream stream, const char *text, uint16_t length);

// The name that the probe's open of name reaches: name itself, or on a
// file system that tells case apart the entry found with case ignored (a
// text of the implementation's own, never name's bytes again).
const char *name_opened(const char *name);

enum OpenFailure : uint8_t {
    kNoSuchFile,      // nothing of that name
    kDirectory,       // a directory, not a file
    kNotRegularFile,  // a FIFO, socket or device: reason says which
    kOpenRefused,     // the system refused: reason holds its words
    kNoMemory,        // the file opens: the reader's buffer was refused
};

// Why the probe's open of name failed, found by asking the system again.
OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity);

// Forgets the last failure of a system call.
void forget_error();

// True when a system call failed since forget_error(), its text in reason.
bool last_error(char *reason, uint16_t capacity);

}  // namespace why_system
}  // namespace verprobe

#endif
