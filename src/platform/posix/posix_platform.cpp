// The probe's system calls on POSIX: open(2), read(2), close(2), malloc.
// No stdio and no read-ahead: each read asked for is exactly one read(2).
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../platform.h"
#include "case_folded_name.h"

namespace verprobe {
namespace platform {

// O_NONBLOCK: opening a FIFO that nobody writes to must not wait for a
// writer. It is cleared again once the file is known to be a regular one.
// No O_CLOEXEC: the probe runs no other program, and some C libraries
// spend a further system call on it.
static const int kOpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK;

// Only a regular file is game.con: a FIFO, a socket or a device (a link to
// /dev/zero, say) could block or never end, and DOS has none of them.
static bool keep_if_regular_file(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
        return true;
    ::close(fd);
    return false;
}

int16_t open_existing_file(const char *name)
{
    int fd = ::open(name, kOpenFlags);
    // DOS matches names without regard to case: GAME.CON answers to
    // game.con. Only a name that does not exist at all is looked for so.
    if (fd < 0 && errno == ENOENT)
        fd = open_case_folded(name, kOpenFlags);
    if (fd < 0 || !keep_if_regular_file(fd))
        return -1;
    if (fd > INT16_MAX) {  // cannot be told through a 16-bit handle
        ::close(fd);
        return -1;
    }
    return static_cast<int16_t>(fd);
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    ssize_t n = ::read(handle, buffer, count);
    return n < 0 ? -1 : static_cast<int16_t>(n);
}

int16_t close_file(int16_t handle)
{
    // Linux releases the descriptor even when close(2) reports an error,
    // so a failed close is never retried.
    return ::close(handle) == 0 ? 0 : -1;
}

void *allocate_block(uint16_t size)
{
    return malloc(size);
}

void release_block(void *block)
{
    free(block);
}

}  // namespace platform
}  // namespace verprobe
