/*
 * Implements vpwhy's system calls over the scripted platform. Lines go into the static System's
 * strings, and failures become the fake's fixed texts. name_opened returns its argument unchanged.
 */
#include "fake_why_system.h"

#include <string.h>

#include "fake_platform.h"
#include "vpwhy/why_system.h"

namespace fake_why {

static System the_system;

System &reset()
{
    the_system = System();
    return the_system;
}

System &system()
{
    return the_system;
}

}  // namespace fake_why

namespace verprobe {
namespace why_system {

static void copy_text(const std::string &from, char *to, uint16_t capacity)
{
    // Copies at most capacity - 1 bytes and always ends the text, so a long reason is cut to fit
    // the buffer.
    strncpy(to, from.c_str(), capacity - 1);
    to[capacity - 1] = '\0';
}

void write_line(Stream stream, const char *text, uint16_t length)
{
    fake_why::System &s = fake_why::system();
    (stream == kStandardError ? s.errors : s.output).append(text, length).append("\n");
}

const char *name_opened(const char *name)
{
    return name;
}

OpenFailure explain_open_failure(const platform::Failure &failure, const char *, char *reason,
                                 uint16_t capacity)
{
    switch (failure.reason) {
    case platform::kDirectory:
        return kDirectory;
    case platform::kNotAFile:
        copy_text(fake_why::kNotAFile, reason, capacity);
        return kNotAFile;
    default:
        // A refused open with the no-such-file code gives kNoSuchFile and writes no reason. Any
        // other code is written as, e.g., error 5.
        if (failure.code == fake::kNoSuchFileCode)
            return kNoSuchFile;
        copy_text("error " + std::to_string(failure.code), reason, capacity);
        return kOpenRefused;
    }
}

void describe_read_failure(const platform::Failure &failure, char *reason, uint16_t capacity)
{
    copy_text(failure.code == fake::kReadErrorCode ? fake_why::kReadError : "unknown read error",
              reason, capacity);
}

}  // namespace why_system
}  // namespace verprobe
