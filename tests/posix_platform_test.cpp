// The POSIX platform itself, not the scripted one: what its open and read
// record when they fail, for each kind of entry that is not a file to read.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "platform/platform.h"

namespace {

using verprobe::platform::Failure;
using verprobe::platform::last_failure;
namespace platform = verprobe::platform;

struct OpenCase {
    const char *what;
    std::string name;
    platform::FailureReason reason;
    uint32_t code;
};

TEST(PosixPlatform, AFailedOpenRecordsWhy)
{
    const std::string dir = make_temp_dir("verprobe-platform");
    write_file(dir + "/file", "data");
    ASSERT_EQ(mkdir((dir + "/directory").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir + "/to-device").c_str()), 0);
    const OpenCase cases[] = {
        {"missing", dir + "/missing", platform::kOpenRefused, ENOENT},
        {"directory", dir + "/directory", platform::kDirectory, S_IFDIR},
        {"FIFO", dir + "/fifo", platform::kNotAFile, S_IFIFO},
        {"device", "/dev/null", platform::kNotAFile, S_IFCHR},
        {"link to a device", dir + "/to-device", platform::kNotAFile, S_IFCHR},
        {"dangling link", dir + "/dangling", platform::kOpenRefused, ENOLINK},
        {"below a file", dir + "/file/x", platform::kOpenRefused, ENOTDIR},
    };
    for (const OpenCase &c : cases) {
        last_failure = {platform::kReadFailed, 12345};  // a stale record
        EXPECT_EQ(platform::open_existing_file(c.name.c_str()), -1) << c.what;
        EXPECT_EQ(last_failure.reason, c.reason) << c.what;
        EXPECT_EQ(last_failure.code, c.code) << c.what;
    }
    // An open that succeeds records nothing.
    last_failure = {platform::kNoFailure, 0};
    int16_t handle = platform::open_existing_file((dir + "/file").c_str());
    ASSERT_GE(handle, 0);
    uint8_t buffer[8];
    EXPECT_EQ(platform::read_file(handle, buffer, sizeof buffer), 4);
    EXPECT_EQ(platform::close_file(handle), 0);
    EXPECT_EQ(last_failure.reason, platform::kNoFailure);
    remove_dir(dir);
}

TEST(PosixPlatform, AFailedReadRecordsTheSystemsError)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    last_failure = {platform::kNoFailure, 0};
    uint8_t buffer[8];
    EXPECT_EQ(platform::read_file(static_cast<int16_t>(ends[1]), buffer, sizeof buffer), -1);
    EXPECT_EQ(last_failure.reason, platform::kReadFailed);
    EXPECT_EQ(last_failure.code, static_cast<uint32_t>(EBADF));
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
