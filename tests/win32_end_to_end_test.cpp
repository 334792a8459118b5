// The Windows programs under wine, the 64-bit verprobe.exe and the 32-bit
// verprobe32.exe alike: one cmd batch file runs the program in a directory
// per case of the shared table and records IF ERRORLEVEL into a results
// file. Each program goes in as verprobe.exe, the name users run.
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "end_to_end_cases.h"

namespace {

// The sample batch file as users run it: the probe on the PATH, in a
// directory with a version 1.4 file, then in one with an older file.
// %~dp0 is the batch file's own directory, with its trailing backslash.
const char kRunSample[] =
    "SET PATH=%~dp0;%PATH%\r\n"
    "CD %~dp0C\\CRLF\r\nCALL %~dp0check14.cmd >> %~dp0SAMPLE.TXT\r\n"
    "CD %~dp0C\\STOPFRST\r\nCALL %~dp0check14.cmd >> %~dp0SAMPLE.TXT\r\n";

// Runs RUN.CMD in root with cmd under wine. The prefix is the build
// tree's own: made on the first run (several seconds), reused after,
// without mono and gecko, which the probe does not need.
int run_wine_cmd(const std::string &root)
{
    std::string command = "cd '" + root + "' && WINEPREFIX='" WINEPREFIX
                          "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 "
                          EMULATOR " cmd /c RUN.CMD > wine.log 2>&1";
    return system(command.c_str());
}

// True when this wine runs 32-bit programs: a 64-bit wine without its
// 32-bit half (Debian's wine32:i386) cannot, whatever the program.
bool wine_runs_32_bit_programs()
{
    std::string command = "WINEPREFIX='" WINEPREFIX "' WINEDEBUG=-all "
                          "WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 " EMULATOR
                          " 'C:\\windows\\syswow64\\cmd.exe' /c exit 7 > /dev/null 2>&1";
    int status = system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 7;
}

struct WindowsProgram {
    const char *name;  // names the test case
    const char *path;
    bool is_32_bit;
};

const WindowsProgram kPrograms[] = {
#ifdef VERPROBE_EXE
    {"win64", VERPROBE_EXE, false},
#endif
#ifdef VERPROBE32_EXE
    {"win32", VERPROBE32_EXE, true},
#endif
};

class Win32Binary : public testing::TestWithParam<WindowsProgram> {};

TEST_P(Win32Binary, EveryEndToEndCaseUnderWineCmd)
{
    const WindowsProgram &program = GetParam();
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian packages " EMULATOR_PACKAGE ")";
    if (program.is_32_bit && !wine_runs_32_bit_programs())
        GTEST_SKIP() << "this wine runs no 32-bit programs (Debian: dpkg --add-architecture "
                        "i386, apt-get update, apt-get install wine32:i386)";
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    BatchRun run = prepare_batch_run(
        std::string("verprobe-") + program.name, cases,
        {{"verprobe.exe", program.path}, {"check14.cmd", CHECK14_CMD}}, "RUN.CMD",
        batch_file(cases, "%~dp0", "%~dp0verprobe.exe", true) + kRunSample);
    ASSERT_EQ(run_wine_cmd(run.root), 0) << "wine failed or timed out; see wine.log";
    check_batch_run(run, cases,
                    "game.con declares version 1.4.\r\ngame.con is not version 1.4.\r\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, Win32Binary, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<WindowsProgram> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
