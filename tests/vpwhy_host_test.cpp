// The real vpwhy, run in a fresh directory per case: the table's reports
// and statuses, the usage on standard error, what only Linux has (a name
// found with case ignored, the odd entries), and the status every file of
// the probe's own table must give.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_directories.h"
#include "end_to_end_cases.h"
#include "odd_entries.h"
#include "why_cases.h"

namespace {

struct ProgramRun {
    int status;
    std::string output;
    std::string errors;
};

std::string drain(int fd)
{
    std::string bytes;
    char chunk[256];
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, n);
    close(fd);
    return bytes;
}

// Runs program in dir with words; its report is small enough for a pipe's
// buffer, so standard output is read first and standard error after.
ProgramRun run_in(const std::string &program, const std::string &dir,
           const std::vector<std::string> &words)
{
    std::vector<std::string> argv_words = {program};
    argv_words.insert(argv_words.end(), words.begin(), words.end());
    std::vector<char *> argv;
    for (std::string &w : argv_words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        if (chdir(dir.c_str()) == 0)
            execv(argv[0], argv.data());
        _exit(99);
    }
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    run.output = drain(out[0]);
    run.errors = drain(err[0]);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return run;
}

// A temporary directory holding the case's file, or its directory.
std::string lay_out(const EndToEndCase &c)
{
    std::string dir = make_temp_dir("vpwhy-host");
    if (c.stored_as_directory)
        mkdir((dir + "/" + c.stored_name).c_str(), 0755);
    else if (!c.stored_name.empty())
        write_file(dir + "/" + c.stored_name, c.bytes);
    return dir;
}

TEST(VpwhyHost, EveryFixtureGivesItsReport)
{
    for (const WhyCase &c : why_cases()) {
        if (c.slash_help || !(c.systems & kLinux))
            continue;
        std::string dir = lay_out(c.file);
        DirectorySnapshot before = snapshot(dir);
        ProgramRun run = run_in(VPWHY_BINARY, dir, words_of(c.file.arguments));
        EXPECT_EQ(run.status, c.file.status) << c.file.name;
        EXPECT_EQ(run.output, c.report) << c.file.name;
        EXPECT_EQ(run.errors, c.errors) << c.file.name;
        EXPECT_EQ(snapshot(dir), before) << c.file.name << ": the directory changed";
        remove_dir(dir);
    }
}

// vpwhy reads game.con whatever words the probe's case is run with.
TEST(VpwhyHost, TheProbesStatusOnItsWholeTable)
{
    for (const EndToEndCase &c : end_to_end_cases()) {
        std::string dir = lay_out(c);
        ProgramRun why = run_in(VPWHY_BINARY, dir, {});
        EXPECT_EQ(why.status, c.status) << c.name << ":\n" << why.output;
        remove_dir(dir);
    }
}

TEST(VpwhyHost, NamesTheFileFoundWithCaseIgnored)
{
    std::string dir = make_temp_dir("vpwhy-host");
    write_file(dir + "/GAME.CON", "Velkorand Version 1.4\r\n");
    ProgramRun run = run_in(VPWHY_BINARY, dir, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "GAME.CON: the file read for game.con (letter case ignored)\n"
              "GAME.CON:1: the version line (byte 0): version 1.4 (status 1)\n");
    remove_dir(dir);
}

// Each odd entry, under the name asked for or found with case ignored, and
// one named on the command line; names that cannot lead to a file.
TEST(VpwhyHost, NamesAFileThatIsNotRegular)
{
    for (const OddEntry &odd : odd_entries()) {
        for (const char *name : {"game.con", "GAME.CON"}) {
            std::string dir = make_temp_dir("vpwhy-host");
            ASSERT_TRUE(make_odd_entry(odd.kind, dir + "/" + name)) << odd.kind;
            std::string report;
            for (const std::string &line : odd.vpwhy_says)
                report += name + (": " + line) + "\n";
            ProgramRun run = run_in(VPWHY_BINARY, dir, {});
            EXPECT_EQ(run.status, 0) << odd.what << " named " << name;
            EXPECT_EQ(run.output, report) << odd.what << " named " << name;
            remove_dir(dir);
        }
    }
    std::string dir = make_temp_dir("vpwhy-host");
    ASSERT_TRUE(make_odd_entry("dangling-link", dir + "/broken"));
    ASSERT_TRUE(make_odd_entry("fifo", dir + "/game.con"));
    ProgramRun run = run_in(VPWHY_BINARY, dir, {"/dev/null"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "/dev/null: a device, not a file: not version 1.4 (status 0)\n");
    run = run_in(VPWHY_BINARY, dir, {"broken"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "broken: cannot be opened: a link that leads nowhere\n"
              "broken: not version 1.4 (status 0)\n");
    ASSERT_EQ(symlink(".", (dir + "/loop").c_str()), 0);
    run = run_in(VPWHY_BINARY, dir, {"loop/x/game.con"});
    EXPECT_EQ(run.output,
              "loop/x/game.con: no such file: not version 1.4 (status 0)\n");
    run = run_in(VPWHY_BINARY, dir, {"game.con/x"});
    EXPECT_EQ(run.output,
              "game.con/x: cannot be opened: Not a directory\n"
              "game.con/x: not version 1.4 (status 0)\n");
    remove_dir(dir);
}

// A read that fails, with no tool to make it fail: game.con is a link to
// /proc/self/mem, which opens as a regular file, and whose reads at offset
// 0 fail (nothing is mapped there). Named as a failed read, with the
// system's words for it, not as an end of data.
TEST(VpwhyHost, NamesAFailedRead)
{
    if (access("/proc/self/mem", R_OK) != 0)
        GTEST_SKIP() << "no /proc/self/mem to read";
    std::string dir = make_temp_dir("vpwhy-host");
    ASSERT_EQ(symlink("/proc/self/mem", (dir + "/game.con").c_str()), 0);
    ProgramRun run = run_in(VPWHY_BINARY, dir, {});
    EXPECT_EQ(run.status, 0);
    const std::string failed = "game.con: a read failed: ";
    const std::string verdict =
        "\ngame.con: no marker line before the failure: not version 1.4 (status 0)\n";
    EXPECT_EQ(run.output.compare(0, failed.size(), failed), 0) << run.output;
    EXPECT_GT(run.output.size(), failed.size() + verdict.size()) << run.output;
    EXPECT_EQ(run.output.find(verdict), run.output.size() - verdict.size()) << run.output;
    remove_dir(dir);
}

}  // namespace
