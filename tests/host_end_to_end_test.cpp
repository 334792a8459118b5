// The real host binary, run in a fresh directory per case: its status,
// nothing on stdout or stderr, and the directory left exactly as it was.
// Built with EMULATOR, it runs a binary of another machine under that
// emulator (qemu-user), and each test skips where the emulator is missing.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "end_to_end_cases.h"
#include "odd_entries.h"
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

// Every mix of letter cases of game.con but game.con itself: 127 names.
std::vector<std::string> case_variants()
{
    std::vector<size_t> letters;
    for (size_t i = 0; i < kGameFile.size(); i++) {
        if (kGameFile[i] >= 'a' && kGameFile[i] <= 'z')
            letters.push_back(i);
    }
    std::vector<std::string> names;
    for (unsigned mask = 1; mask < 1u << letters.size(); mask++) {
        std::string name = kGameFile;
        for (size_t bit = 0; bit < letters.size(); bit++) {
            if (mask >> bit & 1)
                name[letters[bit]] ^= 0x20;
        }
        names.push_back(name);
    }
    return names;
}

// An entry as getdents64 lists it, in reads of 4 KiB as the probe makes
// them: its name and the read (1-based) that gave it.
struct Listed {
    std::string name;
    int read;
};

std::vector<Listed> listing(const std::string &dir)
{
    std::vector<Listed> entries;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_GE(fd, 0) << dir;
    alignas(8) char buffer[4096];
    long got;
    for (int read_number = 1; (got = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0;
         read_number++) {
        for (long at = 0; at < got;) {
            // d_ino (8 bytes), d_off (8), d_reclen (2), d_type (1), d_name
            unsigned short length;
            memcpy(&length, buffer + at + 16, sizeof length);
            entries.push_back({buffer + at + 19, read_number});
            at += length;
        }
    }
    EXPECT_EQ(got, 0) << dir;
    close(fd);
    return entries;
}

// The case variants among the entries listed, in their listing order.
std::vector<Listed> variants_listed(const std::string &dir)
{
    std::vector<Listed> variants;
    for (const Listed &entry : listing(dir)) {
        if (entry.name != kGameFile && support::upper_case(entry.name) == kUpperGameFile)
            variants.push_back(entry);
    }
    return variants;
}

// Whether variants[at] is less than some variant listed before it and some
// listed after it: then neither the first nor the last one listed is it.
bool listed_between_greater(const std::vector<Listed> &variants, size_t at)
{
    bool before = false, after = false;
    for (size_t i = 0; i < variants.size(); i++) {
        if (variants[i].name > variants[at].name)
            (i < at ? before : after) = true;
    }
    return before && after;
}

// Fills dir with case variants of game.con of which only the least in byte
// order holds the version line (the others the stop line), listed neither
// first nor last of them: so a lookup that takes the first or the last
// variant listed fails here, whatever order the file system lists names
// in. All 127 variants are made, in an order of creation unlike byte order,
// and long-named fillers between them; the directory is listed, a variant
// listed between greater ones chosen (the one listed latest), and every
// variant less than it taken away again. With enough fillers, the one
// chosen lies beyond the first 4 KiB read of the directory. Gives the name
// chosen, or "" where the file system lists names so that no variant lies
// between greater ones (sorted).
std::string make_least_between_greater(const TempDir &dir, int fillers)
{
    const std::vector<std::string> names = case_variants();
    for (size_t i = 0; i < names.size(); i++) {
        // 53 is prime to 127: every variant once, in a scattered order.
        dir.write(names[i * 53 % names.size()], support::kStopCrLf);
        if (static_cast<int>(i) < fillers)
            dir.write("settings-" + std::to_string(i) + std::string(230, '-'), "");
    }
    std::vector<Listed> variants = variants_listed(dir.path());
    EXPECT_EQ(variants.size(), names.size());
    std::string least;
    int least_read = 0;
    for (size_t at = 0; at < variants.size(); at++) {
        if (variants[at].read >= least_read && listed_between_greater(variants, at)) {
            least = variants[at].name;
            least_read = variants[at].read;
        }
    }
    if (least.empty())
        return least;
    for (const std::string &name : names) {
        if (name < least) {
            EXPECT_EQ(unlink((dir.path() + "/" + name).c_str()), 0) << name;
        }
    }
    dir.write(least, kVersionLine);

    // Taking entries away leaves the others in their order; checked here.
    variants = variants_listed(dir.path());
    size_t at = 0;
    while (at < variants.size() && variants[at].name != least)
        at++;
    EXPECT_LT(at, variants.size()) << least << " is gone";
    EXPECT_TRUE(at < variants.size() && listed_between_greater(variants, at))
        << least << " is listed first or last once the lesser variants are gone";
    printf("%s: listed %zu of the %zu variants left, in read %d of the directory\n",
           least.c_str(), at + 1, variants.size(), at < variants.size() ? variants[at].read : 0);
    if (fillers > 0) {
        EXPECT_TRUE(at < variants.size() && variants[at].read > 1)
            << least << " is in the directory's first 4 KiB read";
    }
    return least;
}

// Of several case variants the least in byte order is read, wherever the
// file system lists it: in a small directory, and in one of many long
// names that takes several reads (it lies beyond the first 4 KiB).
TEST(HostBinary, LeastNameInByteOrderAmongCaseVariants)
{
    for (int fillers : {0, 120}) {
        TempDir dir;
        std::string least = make_least_between_greater(dir, fillers);
        if (least.empty()) {
            GTEST_SKIP() << "this file system lists names in byte order: no variant is "
                            "listed between greater ones";
        }
        expect_status(dir, "", 1, least + " chosen among case variants, with " +
                                      std::to_string(fillers) + " long names beside them");
    }
}

TEST(HostBinary, NamesThatOnlyLookAlikeAreNotTaken)
{
    TempDir dir;
    dir.write(kGameFile + " ", kVersionLine);
    dir.write(kGameFile.substr(0, kGameFile.size() - 1), kVersionLine);
    dir.write(kGameFile + "f", kVersionLine);
    expect_status(dir, "", 0, "no case variant of " + kGameFile);
}

// Only a regular file is read: anything else named game.con could block
// the probe at its open or feed it bytes forever. Each gives 0 at once,
// under the name itself or found with case ignored. An entry named
// game.con that cannot be read is still the file asked for: no other case
// of the name stands in for it, even one holding the version line. Of case
// variants, the least is taken even when it cannot be read.
TEST(HostBinary, OddEntriesGiveZero)
{
    const std::string mixed = case_toggled(kGameFile, {0, 5});  // Game.Con > GAME.CON
    struct Arrangement {
        std::string odd_name;
        std::string version_in;  // a regular file beside it holding the version line
    };
    const Arrangement arrangements[] = {
        {kGameFile, ""},
        {kUpperGameFile, ""},
        {kGameFile, kUpperGameFile},
        {kUpperGameFile, mixed},
    };
    for (const OddEntry &odd : odd_entries()) {
        for (const Arrangement &a : arrangements) {
            TempDir dir;
            ASSERT_TRUE(make_odd_entry(odd.kind, dir.path() + "/" + a.odd_name))
                << odd.kind << ": " << strerror(errno);
            if (!a.version_in.empty())
                dir.write(a.version_in, kVersionLine);
            expect_status(dir, "", 0, std::string(odd.what) + " named " + a.odd_name +
                                          (a.version_in.empty() ? "" : " beside " + a.version_in));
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
