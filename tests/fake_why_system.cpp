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

static void copy_text(const char *from, char *to, uint16_t capacity)
{
    strncpy(to, from, capacity - 1);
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

OpenFailure explain_open_failure(const char *, char *, uint16_t)
{
    if (fake_why::system().is_directory)
        return kDirectory;
    return fake::platform().file_exists ? kNoMemory : kNoSuchFile;
}

void forget_error()
{
    fake_why::system().calls_before = fake::platform().calls.size();
}

bool last_error(char *reason, uint16_t capacity)
{
    const fake::Platform &p = fake::platform();
    for (size_t i = fake_why::system().calls_before; i < p.calls.size(); i++) {
        if (p.calls[i].kind == fake::CallKind::Read && p.calls[i].result < 0) {
            copy_text(fake_why::kReadError, reason, capacity);
            return true;
        }
    }
    return false;
}

}  // namespace why_system
}  // namespace verprobe
