// verprobe.exe under wine: one cmd batch file runs it in a directory per
// case of the shared table and records its errorlevel, then runs the sample
// batch file check14.cmd as users do (see expect_table_under_emulator).
// The wine prefix is the build tree's own: made on the first run (several
// seconds), reused after.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "case_directories.h"
#include "why_cases.h"

namespace {

TEST(Win32Binary, EveryEndToEndCaseUnderWineCmd)
{
    setenv("WINEPREFIX", WINEPREFIX, 1);
    expect_table_under_emulator({
        "windows",
        {{"verprobe.exe", VERPROBE_EXE}, {"check14.cmd", CHECK14_CMD}},
        "{top}verprobe.exe",
        "CALL {top}check14.cmd",
        {"game.con is not version 1.4.\r\n", "game.con declares version 1.4.\r\n"},
    });
}

// vpwhy.exe on vpwhy's fixtures: the Linux program's reports, with CR LF.
TEST(Win32Binary, VpwhyFixturesUnderWineCmd)
{
    setenv("WINEPREFIX", WINEPREFIX, 1);
    expect_why_reports_under_emulator("windows", {{"vpwhy.exe", VPWHY_EXE}}, "{top}vpwhy.exe");
}

}  // namespace
