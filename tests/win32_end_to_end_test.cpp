// verprobe.exe under wine: one cmd batch file runs it in a directory per
// case of the shared table and records IF ERRORLEVEL into a results file.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "end_to_end_cases.h"
#include "why_cases.h"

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

TEST(Win32Binary, EveryEndToEndCaseUnderWineCmd)
{
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian packages " EMULATOR_PACKAGE ")";
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    BatchRun run = prepare_batch_run(
        "verprobe-win32", cases,
        {{"verprobe.exe", VERPROBE_EXE}, {"check14.cmd", CHECK14_CMD}}, "RUN.CMD",
        batch_file(cases, "%~dp0", "%~dp0verprobe.exe", true) + kRunSample);
    ASSERT_EQ(run_wine_cmd(run.root), 0) << "wine failed or timed out; see wine.log";
    check_batch_run(run, cases,
                    "game.con declares version 1.4.\r\ngame.con is not version 1.4.\r\n");
}

// vpwhy.exe on vpwhy's fixtures: the Linux program's reports, with CR LF.
TEST(Win32Binary, VpwhyFixturesUnderWineCmd)
{
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian packages " EMULATOR_PACKAGE ")";
    std::vector<EndToEndCase> cases;
    for (const WhyCase &c : why_cases())
        cases.push_back(c.file);
    BatchRun run = prepare_batch_run("vpwhy-win32", cases, {{"vpwhy.exe", VPWHY_EXE}}, "RUN.CMD",
                                     batch_file(cases, "%~dp0", "%~dp0vpwhy.exe"));
    ASSERT_EQ(run_wine_cmd(run.root), 0) << "wine failed or timed out; see wine.log";
    expect_why_reports(run.root, why_cases());
}

}  // namespace
