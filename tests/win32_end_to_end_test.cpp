// The Windows programs under wine's cmd, the 64-bit ones (verprobe.exe,
// vpwhy.exe) and the 32-bit ones (verprobe32.exe, vpwhy32.exe) alike, each
// copied in under the name users run: the probe on every case of the
// shared table and the sample batch file check14.cmd, and vpwhy on its
// fixtures (see case_directories.h and why_cases.h).
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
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

INSTANTIATE_TEST_SUITE_P(Programs, Win32Binary, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<WindowsPrograms> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
