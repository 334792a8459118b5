// vpwhy's system part on Linux: the report through write(2), and the
// words for the platform's record of a failure (errno, or the file type
// of an entry that is not a regular file). Linked beside the probe's own
// POSIX calls.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../platform/posix/case_folded_name.h"
#include "../why_system.h"
#include "../why_text.h"

namespace verprobe {
namespace why_system {

void write_line(Stream stream, const char *text, uint16_t length)
{
    char line[256];
    if (length > sizeof line - 1)
        length = sizeof line - 1;
    memcpy(line, text, length);
    line[length] = '\n';
    ssize_t written = write(stream == kStandardError ? 2 : 1, line, length + 1u);
    (void)written;  // nowhere left to tell of a failed write
}

// The probe's open looks at name itself or, where there is no entry of
// that name at all, the one found with case ignored.
const char *name_opened(const char *name)
{
    static char folded[platform::kCaseFoldedNameSize];
    struct stat st;
    if (lstat(name, &st) == 0 || errno != ENOENT)
        return name;
    return platform::find_case_folded(name, folded) ? folded : name;
}

// The platform's word for a kind of entry that is not a file.
static const char *kind_of_file(uint32_t type)
{
    switch (type) {
    case S_IFIFO:
        return "a FIFO";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    default:
        return "an entry";
    }
}

// The system's words for errno, with the meanings the platform gives
// ENOLINK and ESTALE.
static const char *error_words(uint32_t code)
{
    if (code == ENOLINK)
        return "a link that leads nowhere";
    if (code == ESTALE)
        return "the name changed hands while it was opened";
    return strerror(static_cast<int>(code));
}

OpenFailure explain_open_failure(const platform::Failure &failure, const char *, char *reason,
                                 uint16_t capacity)
{
    switch (failure.reason) {
    case platform::kDirectory:
        return kDirectory;
    case platform::kNotAFile:
        copy_text(kind_of_file(failure.code), reason, capacity);
        return kNotAFile;
    default:
        if (failure.code == ENOENT)
            return kNoSuchFile;
        copy_text(error_words(failure.code), reason, capacity);
        return kOpenRefused;
    }
}

void describe_read_failure(const platform::Failure &failure, char *reason, uint16_t capacity)
{
    copy_text(error_words(failure.code), reason, capacity);
}

}  // namespace why_system
}  // namespace verprobe
