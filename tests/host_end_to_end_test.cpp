// The real host binary, run in a fresh directory per case: its status,
// nothing on stdout or stderr, and the directory left exactly as it was.
// Built with EMULATOR, it runs a binary of another machine under that
// emulator (qemu-user), and each test skips where the emulator is missing.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "end_to_end_cases.h"
#include "test_support.h"

namespace {

#ifdef EMULATOR
const char *const kProgramWords[] = {EMULATOR, VERPROBE_BINARY};
#else
const char *const kProgramWords[] = {VERPROBE_BINARY};
#endif

using support::case_toggled;

const std::string &kVersionLine = support::kVersionCrLf;
const std::string &kGameFile = support::kGameFile;
const std::string kUpperGameFile = support::upper_case(kGameFile);
const unsigned kRunSeconds = 10;

class TempDir {
  public:
    TempDir() : path_(make_temp_dir("verprobe-host")) {}
    ~TempDir() { remove_dir(path_); }
    const std::string &path() const { return path_; }
    void write(const std::string &name, const std::string &bytes) const
    {
        write_file(path_ + "/" + name, bytes);
    }

  private:
    std::string path_;
};

struct Run {
    int status;
    std::string output;  // stdout and stderr together
};

// Runs the probe in dir with the given words as its arguments.
Run run_probe(const std::string &dir, const std::string &arguments)
{
    std::vector<std::string> words(std::begin(kProgramWords), std::end(kProgramWords));
    std::istringstream split(arguments);
    for (std::string w; split >> w;)
        words.push_back(w);
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(kRunSeconds);  // a probe that hangs is killed, and the test fails
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (chdir(dir.c_str()) == 0)
            execvp(argv[0], argv.data());
        _exit(99);
    }
    close(out[1]);
    std::string output;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, n);
    close(out[0]);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    EXPECT_TRUE(WIFEXITED(wait_status))
        << "the probe did not exit: killed by signal " << WTERMSIG(wait_status)
        << (WTERMSIG(wait_status) == SIGALRM ? " (it hung)" : "");
    return Run{WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1, output};
}

// Runs the probe in dir and checks all it must leave as it found.
void expect_status(const TempDir &dir, const std::string &arguments, int status,
                   const std::string &what)
{
#ifdef EMULATOR
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian package " EMULATOR_PACKAGE ")";
#endif
    auto before = snapshot(dir.path());
    Run run = run_probe(dir.path(), arguments);
    EXPECT_EQ(run.status, status) << what;
    EXPECT_EQ(run.output, "") << what;
    EXPECT_EQ(snapshot(dir.path()), before) << what << ": directory changed";
}

TEST(HostBinary, EveryEndToEndCase)
{
    for (const EndToEndCase &c : end_to_end_cases()) {
        TempDir dir;
        if (c.stored_as_directory)
            ASSERT_EQ(mkdir((dir.path() + "/" + c.stored_name).c_str(), 0755), 0);
        else if (!c.stored_name.empty())
            dir.write(c.stored_name, c.bytes);
        expect_status(dir, c.arguments, c.status, c.name);
    }
}

TEST(HostBinary, ExactNameWinsOverOtherCases)
{
    TempDir dir;
    dir.write(kGameFile, "nothing here\r\n");
    dir.write(kUpperGameFile, kVersionLine);
    expect_status(dir, "", 0, "exact name first");
}

TEST(HostBinary, LeastNameInByteOrderAmongCaseVariants)
{
    TempDir dir;
    dir.write(case_toggled(kGameFile, {0}), "nothing here\r\n");       // Game.con
    dir.write(kUpperGameFile, kVersionLine);                           // GAME.CON, the least
    dir.write(case_toggled(kUpperGameFile, {0}), "nothing here\r\n");  // gAME.CON
    expect_status(dir, "", 1, kUpperGameFile + " chosen");
}

TEST(HostBinary, NamesThatOnlyLookAlikeAreNotTaken)
{
    TempDir dir;
    dir.write(kGameFile + " ", kVersionLine);
    dir.write(kGameFile.substr(0, kGameFile.size() - 1), kVersionLine);
    dir.write(kGameFile + "f", kVersionLine);
    expect_status(dir, "", 0, "no case variant of " + kGameFile);
}

TEST(HostBinary, UnreadableGameConGivesZero)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir.path() + "/" + kGameFile).c_str(), 0755), 0);
    expect_status(dir, "", 0, "a directory named " + kGameFile);

    TempDir upper;
    ASSERT_EQ(mkdir((upper.path() + "/" + kUpperGameFile).c_str(), 0755), 0);
    expect_status(upper, "", 0, "a directory named " + kUpperGameFile);
}

// An entry named game.con that cannot be read is still the file asked
// for: no other case of the name stands in for it, even one holding the
// version line.
TEST(HostBinary, UnreadableExactNameHidesOtherCases)
{
    struct Unreadable {
        const char *what;
        void (*make)(const std::string &path);
    };
    const Unreadable unreadable[] = {
        {"a dangling link", [](const std::string &path) {
             ASSERT_EQ(symlink("nowhere", path.c_str()), 0);
         }},
        {"a link to a link that dangles", [](const std::string &path) {
             ASSERT_EQ(symlink("nowhere", (path + ".first").c_str()), 0);
             ASSERT_EQ(symlink("game.con.first", path.c_str()), 0);
         }},
        {"a directory", [](const std::string &path) {
             ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
         }},
        {"a link to /dev/null", [](const std::string &path) {
             ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
         }},
        {"a FIFO", [](const std::string &path) {
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         }},
    };
    for (const Unreadable &entry : unreadable) {
        TempDir dir;
        entry.make(dir.path() + "/game.con");
        dir.write("GAME.CON", kVersionLine);
        expect_status(dir, "", 0, std::string(entry.what) + " named game.con beside GAME.CON");
    }
}

TEST(HostBinary, DanglingLinkAmongCaseVariantsGivesZero)
{
    TempDir dir;  // "GAME.CON" < "Game.con": the dangling link is the one chosen
    ASSERT_EQ(symlink("nowhere", (dir.path() + "/GAME.CON").c_str()), 0);
    dir.write("Game.con", kVersionLine);
    expect_status(dir, "", 0, "a dangling GAME.CON before Game.con");
}

// Only a regular file is read: anything else named game.con could block
// the probe at its open or feed it bytes forever. Each gives 0 at once.
struct OddFile {
    const char *what;
    void (*make)(const std::string &path);
};

void make_fifo(const std::string &path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}

void make_link_to_dev_zero(const std::string &path)
{
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
}

void make_link_to_dev_null(const std::string &path)
{
    ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
}

void make_socket(const std::string &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);  // the socket file stays
}

TEST(HostBinary, OnlyARegularFileIsRead)
{
    const OddFile odd_files[] = {
        {"a FIFO nobody writes to", make_fifo},
        {"a link to /dev/zero", make_link_to_dev_zero},
        {"a link to /dev/null", make_link_to_dev_null},
        {"a Unix socket", make_socket},
    };
    for (const OddFile &odd : odd_files) {
        for (const std::string &name : {kGameFile, kUpperGameFile}) {
            TempDir dir;
            odd.make(dir.path() + "/" + name);
            expect_status(dir, "", 0, std::string(odd.what) + " named " + name);
        }
    }
}

TEST(HostBinary, FifoWithAWriterIsNotRead)
{
    TempDir dir;
    const std::string fifo = dir.path() + "/" + kGameFile;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pid_t writer = fork();
    if (writer == 0) {
        signal(SIGPIPE, SIG_IGN);
        alarm(kRunSeconds);
        int fd = open(fifo.c_str(), O_WRONLY);  // waits for a reader
        if (fd >= 0 && write(fd, kVersionLine.data(), kVersionLine.size()) > 0)
            _exit(0);
        _exit(1);
    }
    expect_status(dir, "", 0, "a FIFO holding the version line");
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST(HostBinary, RegularFileThroughALinkIsRead)
{
    TempDir dir;
    dir.write("settings.txt", kVersionLine);
    ASSERT_EQ(symlink("settings.txt", (dir.path() + "/" + kGameFile).c_str()), 0);
    expect_status(dir, "", 1, kGameFile + " linking to a regular file");

    TempDir upper;
    upper.write("settings.txt", kVersionLine);
    ASSERT_EQ(symlink("settings.txt", (upper.path() + "/" + kUpperGameFile).c_str()), 0);
    expect_status(upper, "", 1, kUpperGameFile + " linking to a regular file");
}

TEST(HostBinary, EnvironmentIsIgnored)
{
    TempDir dir;
    dir.write(kGameFile, kVersionLine);
    setenv("GAME_CON", "x", 1);
    setenv("POSIXLY_CORRECT", "1", 1);
    expect_status(dir, "", 1, "extra environment");
    unsetenv("GAME_CON");
    unsetenv("POSIXLY_CORRECT");
}

}  // namespace
