// vpwhy on Linux: the report through write(2), the system's reasons from
// errno, and the entry. Linked beside the probe's own POSIX calls.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../why_report.h"
#include "../../why_system.h"
#include "case_folded_name.h"

namespace verprobe {
namespace why_system {

// As the probe opens a file: never blocking on a FIFO.
static const int kOpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK;

static void copy_text(const char *from, char *to, uint16_t capacity)
{
    uint16_t i = 0;
    for (; from[i] != '\0' && i + 1 < capacity; i++)
        to[i] = from[i];
    to[i] = '\0';
}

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

void name_opened(const char *name, char *found, uint16_t capacity)
{
    struct stat st;
    char folded[NAME_MAX + 1];
    if (lstat(name, &st) != 0 && errno == ENOENT && platform::find_case_folded(name, folded))
        name = folded;
    copy_text(name, found, capacity);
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

OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity)
{
    int fd = ::open(name, kOpenFlags);
    char folded[NAME_MAX + 1];
    if (fd < 0 && errno == ENOENT && platform::find_case_folded(name, folded))
        fd = ::open(folded, kOpenFlags);
    if (fd < 0) {
        copy_text(strerror(errno), reason, capacity);
        return errno == ENOENT ? kNoSuchFile : kOpenRefused;
    }
    struct stat st;
    int got = fstat(fd, &st);
    int error = errno;
    ::close(fd);
    if (got != 0) {
        copy_text(strerror(error), reason, capacity);
        return kOpenRefused;
    }
    if (S_ISDIR(st.st_mode))
        return kDirectory;
    if (!S_ISREG(st.st_mode)) {
        copy_text(kind_of_file(st.st_mode), reason, capacity);
        return kNotRegularFile;
    }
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

int main(int argc, char **argv)
{
    return verprobe::vpwhy_main(argc - 1, argv + 1, false);
}
