// The probe's system calls on POSIX: lstat(2) and open(2), read(2),
// close(2), malloc.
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

// O_NONBLOCK: should the name become a FIFO between its stat and its
// open, the open must not wait for a writer. It is cleared again once the
// descriptor is known to be the regular file that was looked at.
// No O_CLOEXEC: the probe runs no other program, and some C libraries
// spend a further system call on it.
static const int kOpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK;

Failure last_failure;

// Fails with errno set to why: a directory is EISDIR; any other entry that
// is not a regular file (a FIFO, a socket, a device) is EINVAL. The record
// keeps the entry's file type.
static bool fail_unless_regular(const struct stat &st)
{
    if (S_ISREG(st.st_mode))
        return true;
    bool directory = S_ISDIR(st.st_mode);
    errno = directory ? EISDIR : EINVAL;
    last_failure = {directory ? kDirectory : kNotAFile, st.st_mode & S_IFMT};
    return false;
}

// Closes fd, keeping the errno that says why it is given up.
static int close_keeping_errno(int fd)
{
    int why = errno;
    ::close(fd);
    errno = why;
    return -1;
}

// Opens name, which stat found to be the regular file named, and checks
// through the descriptor that it still is that same file (another may have
// taken the name in between: ESTALE). Only a regular file is ever opened:
// opening a device (a tape, a serial line) can act on it, and a FIFO,
// socket or device could block the probe or never end.
static int open_regular_file(const char *name, const struct stat &named)
{
    int fd = ::open(name, kOpenFlags);
    if (fd < 0)
        return -1;
    struct stat opened;
    if (fstat(fd, &opened) != 0)
        return close_keeping_errno(fd);
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        errno = ESTALE;
        return close_keeping_errno(fd);
    }
    if (!fail_unless_regular(opened) || fcntl(fd, F_SETFL, 0) != 0)
        return close_keeping_errno(fd);
    return fd;
}

// The entry name itself, followed if it is a link: its descriptor, or -1
// with errno ENOENT when there is no entry of that name at all. An entry
// that is there but cannot be read (a dangling link, a directory, a device)
// fails with its own errno, never ENOENT's "no such entry".
static int open_entry(const char *name)
{
    struct stat st;
    if (lstat(name, &st) != 0)
        return -1;
    if (S_ISLNK(st.st_mode) && stat(name, &st) != 0) {
        if (errno == ENOENT)
            errno = ENOLINK;  // a dangling link: the entry exists
        return -1;
    }
    if (!fail_unless_regular(st))
        return -1;
    return open_regular_file(name, st);
}

// On failure errno says why, and last_failure keeps it: a directory or
// another entry that is not a regular file (with its file type), or the
// system's refusal with errno: ENOENT (no entry of the name in any case),
// ENOLINK (a link that leads nowhere), ESTALE (the name changed hands
// while it was opened), else what lstat, stat, open or fstat gave.
int16_t open_existing_file(const char *name)
{
    last_failure.reason = kNoFailure;
    int fd = open_entry(name);
    // DOS matches names without regard to case: GAME.CON answers to
    // game.con. Only a name with no entry at all is looked for so.
    if (fd < 0 && errno == ENOENT) {
        char folded[kCaseFoldedNameSize];
        fd = find_case_folded(name, folded) ? open_entry(folded) : -1;
    }
    if (fd > INT16_MAX) {  // cannot be told through a 16-bit handle
        errno = EMFILE;
        fd = close_keeping_errno(fd);
    }
    // A refusal of the platform's own is recorded already; any other
    // failure is the system's, told by errno.
    if (fd < 0 && last_failure.reason == kNoFailure)
        last_failure = {kOpenRefused, static_cast<uint32_t>(errno)};
    return static_cast<int16_t>(fd);
}

// Out of the read loop's way: recorded inline, the failure cost the loop
// 50 to 80 instructions a read (callgrind, 1 MiB of varied lines).
[[gnu::cold, gnu::noinline]] static int16_t read_failed()
{
    last_failure = {kReadFailed, static_cast<uint32_t>(errno)};
    return -1;
}

int16_t read_file(int16_t handle, uint8_t *buffer, uint16_t count)
{
    ssize_t n = ::read(handle, buffer, count);
    return n < 0 ? read_failed() : static_cast<int16_t>(n);
}

int16_t close_file(int16_t handle)
{
    // Linux releases the descriptor even when close(2) reports an error,
    // so a failed close is never retried.
    return ::close(handle) == 0 ? 0 : -1;
}

// The reader's block is this static one, not the C library's: a first
// malloc costs system calls (musl's: brk twice, mmap twice and munmap) and a
// fault on a fresh page, most of what the probe spends on a typical file
// beyond starting at all. It holds the reader's 512 bytes and the slack its
// scanning needs on any target. A second block while it is held, which
// neither the probe nor vpwhy asks for, comes from malloc.
alignas(64) static unsigned char g_block[1024];
static bool g_block_given;

void *allocate_block(uint16_t size)
{
    if (g_block_given || size > sizeof g_block)
        return malloc(size);
    g_block_given = true;
    return g_block;
}

void release_block(void *block)
{
    if (block == g_block)
        g_block_given = false;
    else
        free(block);
}

}  // namespace platform
}  // namespace verprobe
