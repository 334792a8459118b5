#include "odd_entries.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char kVerdict[] = "not version 1.4 (status 0)";

// A socket file, left behind once its socket is closed.
bool make_socket(const std::string &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// A link to a link (named like path, ".link" added) that leads nowhere.
bool make_link_to_dangling_link(const std::string &path)
{
    std::string base = path.substr(path.rfind('/') + 1);
    return symlink("nowhere", (path + ".link").c_str()) == 0 &&
           symlink((base + ".link").c_str(), path.c_str()) == 0;
}

}  // namespace

const std::vector<OddEntry> &odd_entries()
{
    static const std::vector<OddEntry> entries = {
        {"fifo", "a FIFO nobody writes to", {std::string("a FIFO, not a file: ") + kVerdict}},
        {"socket", "a Unix socket", {std::string("a socket, not a file: ") + kVerdict}},
        {"link-to-dev-null", "a link to /dev/null",
         {std::string("a device, not a file: ") + kVerdict}},
        {"link-to-dev-zero", "a link to /dev/zero",
         {std::string("a device, not a file: ") + kVerdict}},
        {"directory", "a directory", {std::string("a directory, not a file: ") + kVerdict}},
        {"link-to-directory", "a link to a directory",
         {std::string("a directory, not a file: ") + kVerdict}},
        {"dangling-link", "a link that leads nowhere",
         {"cannot be opened: a link that leads nowhere", kVerdict}},
        {"link-to-dangling-link", "a link to a link that leads nowhere",
         {"cannot be opened: a link that leads nowhere", kVerdict}},
    };
    return entries;
}

bool make_odd_entry(const std::string &kind, const std::string &path)
{
    const char *at = path.c_str();
    if (kind == "fifo")
        return mkfifo(at, 0644) == 0;
    if (kind == "socket")
        return make_socket(path);
    if (kind == "link-to-dev-null")
        return symlink("/dev/null", at) == 0;
    if (kind == "link-to-dev-zero")
        return symlink("/dev/zero", at) == 0;
    if (kind == "directory")
        return mkdir(at, 0755) == 0;
    if (kind == "link-to-directory")
        return symlink(".", at) == 0;
    if (kind == "dangling-link")
        return symlink("nowhere", at) == 0;
    if (kind == "link-to-dangling-link")
        return make_link_to_dangling_link(path);
    errno = EINVAL;
    return false;
}
