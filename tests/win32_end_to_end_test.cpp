// The Windows programs under wine's cmd, the 64-bit ones (verprobe.exe,
// vpwhy.exe) and the 32-bit ones (verprobe32.exe, vpwhy32.exe) alike, each
// copied in under the name users run: the probe on every case of the
// shared table and the sample batch file check14.cmd, and vpwhy on its
// fixtures (see case_directories.h and why_cases.h), vpwhy on a quoted
// name, and both on a file whose reads fail.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "case_directories.h"
#include "test_support.h"
#include "why_cases.h"

namespace {

// True when this wine runs 32-bit programs: a 64-bit wine without its
// 32-bit half (Debian's wine32:i386) cannot, whatever the program.
bool wine_runs_32_bit_programs()
{
    std::string command = "WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 "
                          "wine 'C:\\windows\\syswow64\\cmd.exe' /c exit 7 > /dev/null 2>&1";
    int status = system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

struct WindowsPrograms {
    const char *name;  // names the test case
    const char *probe;
    const char *vpwhy;
    bool is_32_bit;
};

const WindowsPrograms kPrograms[] = {
    {"win64", VERPROBE_EXE, VPWHY_EXE, false},
    {"win32", VERPROBE32_EXE, VPWHY32_EXE, true},
};

class Win32Binary : public testing::TestWithParam<WindowsPrograms> {
protected:
    // The build tree's wine prefix: made on the first run (several
    // seconds), reused after. A program of the other width may need wine's
    // 32-bit half.
    void SetUp() override
    {
        setenv("WINEPREFIX", WINEPREFIX, 1);
        if (GetParam().is_32_bit && program_on_path("wine") && !wine_runs_32_bit_programs())
            GTEST_SKIP() << "this wine runs no 32-bit programs (Debian: dpkg --add-architecture "
                            "i386, apt-get update, apt-get install wine32:i386)";
    }
};

TEST_P(Win32Binary, EveryEndToEndCaseUnderWineCmd)
{
    expect_table_under_emulator({
        "windows",
        {{"verprobe.exe", GetParam().probe}, {"check14.cmd", CHECK14_CMD}},
        "{top}verprobe.exe",
        "CALL {top}check14.cmd",
        {"game.con is not version 1.4.\r\n", "game.con declares version 1.4.\r\n"},
    });
}

// vpwhy on its fixtures: the Linux program's reports, with CR LF.
TEST_P(Win32Binary, VpwhyFixturesUnderWineCmd)
{
    expect_why_reports_under_emulator("windows", {{"vpwhy.exe", GetParam().vpwhy}},
                                      "{top}vpwhy.exe");
}

// A name with blanks, in double quotes as cmd passes it: one word, the
// quotes dropped.
TEST_P(Win32Binary, VpwhyTakesAQuotedNameWithBlanks)
{
    std::string root = make_temp_dir("verprobe-windows-quoted");
    ASSERT_EQ(mkdir((root + "/C").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/C/QUOTED").c_str(), 0755), 0);
    write_file(root + "/C/QUOTED/my game.con", support::kVersionCrLf);
    EmulatedRun run = run_emulated("windows", root, {{"vpwhy.exe", GetParam().vpwhy}},
                                   {{"WHY", "QUOTED", "{top}vpwhy.exe \"my game.con\""}}, 300);
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    EXPECT_EQ(run.levels["WHY"], 1);
    EXPECT_EQ(run.output("WHY"),
              "my game.con:1: the version line (byte 0): version 1.4 (status 1)\r\n");
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

// A read that fails: game.con is a link to /proc/self/mem, which opens as a
// regular file, and whose reads at offset 0 fail (nothing is mapped there).
// The probe gives 0, and vpwhy names the failed read, not an end of data.
TEST_P(Win32Binary, AFailedReadIsNamed)
{
    if (access("/proc/self/mem", R_OK) != 0)
        GTEST_SKIP() << "no /proc/self/mem to read";
    std::string root = make_temp_dir("verprobe-windows-read");
    ASSERT_EQ(mkdir((root + "/C").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/C/MEM").c_str(), 0755), 0);
    ASSERT_EQ(symlink("/proc/self/mem", (root + "/C/MEM/game.con").c_str()), 0);
    const std::map<std::string, std::string> programs = {{"verprobe.exe", GetParam().probe},
                                                         {"vpwhy.exe", GetParam().vpwhy}};
    EmulatedRun run = run_emulated(
        "windows", root, programs,
        {{"PROBE", "MEM", "{top}verprobe.exe"}, {"WHY", "MEM", "{top}vpwhy.exe"}}, 300);
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    EXPECT_EQ(run.levels["PROBE"], 0);
    EXPECT_EQ(run.levels["WHY"], 0);
    const std::string report = run.output("WHY");
    const std::string failed = "game.con: a read failed: ";
    const std::string verdict =
        "game.con: no marker line before the failure: not version 1.4 (status 0)\r\n";
    EXPECT_EQ(report.compare(0, failed.size(), failed), 0) << report;
    EXPECT_TRUE(report.size() > verdict.size() &&
                report.compare(report.size() - verdict.size(), verdict.size(), verdict) == 0)
        << report;
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

INSTANTIATE_TEST_SUITE_P(Programs, Win32Binary, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<WindowsPrograms> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
