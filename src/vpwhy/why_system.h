// What vpwhy needs of the system beyond the probe's own calls: writing its
// lines, and the system's own words for a failure that the platform
// recorded (platform::last_failure). Each target links one implementation
// (src/vpwhy/<target>/why_system.cpp); the tests a fake.
#ifndef VERPROBE_WHY_SYSTEM_H
#define VERPROBE_WHY_SYSTEM_H

#include <stdint.h>

#include "platform/platform.h"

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
    kNoSuchFile,   // nothing of that name
    kDirectory,    // a directory, not a file
    kNotAFile,     // a device, FIFO or the like: reason says which ("a device")
    kOpenRefused,  // the system refused: reason holds its words
};

// What the record of a failed open of name means, in the report's terms,
// with the words for it in reason (capacity bytes, at least 32).
OpenFailure explain_open_failure(const platform::Failure &failure, const char *name,
                                 char *reason, uint16_t capacity);

// The system's words for the record of a failed read.
void describe_read_failure(const platform::Failure &failure, char *reason, uint16_t capacity);

}  // namespace why_system
}  // namespace verprobe

#endif
