// The directory is read with getdents64 into a stack buffer: opendir would
// take heap memory, and the probe's only heap block is its 512-byte buffer.
#include "case_folded_name.h"

#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace verprobe {
namespace platform {

// The record getdents64 fills in, as the kernel lays it out.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool equal_ignoring_case(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++) {
        if (fold(*a) != fold(*b))
            return false;
    }
    return *a == *b;
}

bool find_case_folded(const char *name, char *found)
{
    size_t length = strlen(name);
    if (length == 0 || length > NAME_MAX || strchr(name, '/') != nullptr)
        return false;
    int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return false;
    found[0] = '\0';
    alignas(LinuxDirent64) char entries[4096];
    long got;
    while ((got = syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0) {
        for (long at = 0; at < got;) {
            const LinuxDirent64 *entry =
                reinterpret_cast<const LinuxDirent64 *>(entries + at);
            at += entry->d_reclen;
            if (equal_ignoring_case(entry->d_name, name) &&
                (found[0] == '\0' || strcmp(entry->d_name, found) < 0))
                memcpy(found, entry->d_name, length + 1);
        }
    }
    ::close(dir);
    return got == 0 && found[0] != '\0';
}

int open_case_folded(const char *name, int flags)
{
    char best[NAME_MAX + 1];
    if (!find_case_folded(name, best))
        return -1;
    return ::open(best, flags);
}

}  // namespace platform
}  // namespace verprobe
