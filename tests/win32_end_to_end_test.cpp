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
#include <vector>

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

// A Japanese locale for wine, made into the build tree with localedef (no
// root needed): wine takes its ANSI code page, 932, from LC_ALL. Gives the
// directory for LOCPATH, or "" with why not in *missing.
std::string japanese_locale_path(std::string *missing)
{
    const std::string dir = LOCALE_DIR;
    const std::string locale = dir + "/ja_JP.UTF-8";
    if (access((locale + "/LC_CTYPE").c_str(), F_OK) == 0)
        return dir;
    std::string command = "mkdir -p '" + dir + "' && localedef -i ja_JP -f UTF-8 '" + locale +
                          "' > '" + dir + "/localedef.log' 2>&1";
    int status = system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return dir;
    *missing = "localedef could not make ja_JP.UTF-8 (Debian package locales): " +
               read_file(dir + "/localedef.log");
    return "";
}

// The environment variable name set to value while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char *name, const std::string &value) : name_(name)
    {
        const char *old = getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    std::string old_;
};

// What WIDEARG printed last: "ACP <code page> EXIT <code>".
int launcher_code_page(const std::string &output)
{
    size_t at = output.rfind("ACP ");
    return at == std::string::npos ? -1 : atoi(output.c_str() + at + 4);
}

// vpwhy started by CreateProcessW with one argument of N double-byte
// characters under code page 932, where each becomes two bytes of the
// ANSI command line: one that overflows the split's buffer (20,000 and
// the most a command line holds), one that fits it. Each ends normally,
// with 0: the name too long to keep is a usage error, the one kept cannot
// be opened. A failed open's reason is the system's English text, not
// the locale's, and never \xNN bytes.
TEST_P(Win32Binary, VpwhyTakesALongDoubleByteArgumentInCodePage932)
{
    std::string missing;
    const std::string locale_path = japanese_locale_path(&missing);
    if (locale_path.empty())
        GTEST_SKIP() << missing;
    const std::string root = make_temp_dir("vpwhy-wide");
    lay_out_cases(root, {{"EMPTY", "", "", "", 0}});
    const std::vector<EmulatedCase> cases = {
        {"W20000", "EMPTY", "{top}widearg.exe 20000 {top}vpwhy.exe"},
        {"W32000", "EMPTY", "{top}widearg.exe 32000 {top}vpwhy.exe"},
        {"W10000", "EMPTY", "{top}widearg.exe 10000 {top}vpwhy.exe"},
        {"BADNAME", "EMPTY", "{top}vpwhy.exe a*b"},
    };
    const std::map<std::string, std::string> programs = {{"widearg.exe", WIDEARG_EXE},
                                                         {"vpwhy.exe", GetParam().vpwhy}};
    EmulatedRun english = run_emulated("windows", root, programs, {cases.back()}, 300);
    if (english.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << english.messages;
    }
    const std::string bad_name_in_english = english.output("BADNAME");
    EmulatedRun run;
    {
        ScopedVariable locpath("LOCPATH", locale_path);
        ScopedVariable lc_all("LC_ALL", "ja_JP.UTF-8");
        run = run_emulated("windows", root, programs, cases, 300);
    }
    ASSERT_EQ(run.runner_status, 0) << run.messages;
    if (launcher_code_page(run.output("W10000")) != 932) {
        remove_dir(root);
        GTEST_SKIP() << "wine did not take code page 932 from LC_ALL=ja_JP.UTF-8: "
                     << run.output("W10000");
    }
    const std::string too_long = with_crlf(std::string("vpwhy: FILE is too long\n") + kWhyUsage + "\n");
    for (const char *name : {"W20000", "W32000"}) {
        EXPECT_EQ(run.levels[name], 0) << name;
        EXPECT_EQ(run.output(name), "ACP 932 EXIT 0\r\n") << name;
        EXPECT_EQ(run.errors(name), too_long) << name;
    }
    EXPECT_EQ(run.levels["W10000"], 0);
    const std::string kept = run.output("W10000");
    EXPECT_NE(kept.find(": cannot be opened: "), std::string::npos) << kept;
    EXPECT_NE(kept.find(": not version 1.4 (status 0)\r\nACP 932 EXIT 0\r\n"), std::string::npos)
        << kept;
    EXPECT_EQ(run.errors("W10000"), "");
    EXPECT_EQ(run.output("BADNAME"), bad_name_in_english);
    EXPECT_EQ(bad_name_in_english.find("\\x"), std::string::npos) << bad_name_in_english;
    EXPECT_EQ(bad_name_in_english.rfind("a*b: cannot be opened: ", 0), 0u) << bad_name_in_english;
    if (!testing::Test::HasFailure())
        remove_dir(root);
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
