// vpwhy's system part on Linux: the report through write(2), the system's
// reasons from errno. Linked beside the probe's own POSIX calls.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../platform/posix/case_folded_name.h"
#include "../why_system.h"
#include "../why_text.h"

namespace verprobe {
namespace why_system {

// As the probe opens a file: never blocking on a FIFO.
static const int kOpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK;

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

// The entry the probe's open looks at: name itself, or where there is no
// entry of that name at all, the one found with case ignored ("" if none).
static const char *entry_looked_at(const char *name, char folded[platform::kCaseFoldedNameSize])
{
    struct stat st;
    if (lstat(name, &st) == 0 || errno != ENOENT)
        return name;
    return platform::find_case_folded(name, folded) ? folded : "";
}

const char *name_opened(const char *name)
{
    static char folded[platform::kCaseFoldedNameSize];
    const char *entry = entry_looked_at(name, folded);
    return entry[0] != '\0' ? entry : name;
}

static const char *kind_of_file(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "not a file";
}

// The entry is looked at, never opened unless it is a regular file: as for
// the probe, opening a device can act on it.
OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity)
{
    char folded[platform::kCaseFoldedNameSize];
    const char *entry = entry_looked_at(name, folded);
    struct stat st;
    if (entry[0] == '\0')
        return kNoSuchFile;
    if (stat(entry, &st) != 0) {
        struct stat link;
        bool dangling = errno == ENOENT && lstat(entry, &link) == 0;
        copy_text(dangling ? "a link that leads nowhere" : strerror(errno), reason, capacity);
        return kOpenRefused;
    }
    if (S_ISDIR(st.st_mode))
        return kDirectory;
    if (!S_ISREG(st.st_mode)) {
        copy_text(kind_of_file(st.st_mode), reason, capacity);
        return kNotRegularFile;
    }
    int fd = ::open(entry, kOpenFlags);
    if (fd < 0) {
        copy_text(strerror(errno), reason, capacity);
        return kOpenRefused;
    }
    ::close(fd);
    return kNoMemory;  // it opens: the reader's buffer was what failed
}

void forget_error()
{
    errno = 0;
}

bool last_error(char *reason, uint16_t capacity)
{
    if (errno == 0)
        return false;
    copy_text(strerror(errno), reason, capacity);
    return true;
}

}  // namespace why_system
}  // namespace verprobe
