// VERPROBE.COM under DOSBox: one batch file runs it in a directory per case
// of the shared table and records its errorlevel, then runs the sample
// batch file CHECK14.BAT as users do (see expect_table_under_emulator).
#include <gtest/gtest.h>

#include "case_directories.h"
#include "why_cases.h"

namespace {

TEST(DosBinary, EveryEndToEndCaseUnderDosbox)
{
    expect_table_under_emulator({
        "dos",
        {{"VERPROBE.COM", VERPROBE_COM}, {"CHECK14.BAT", CHECK14_BAT}},
        "{top}VERPROBE.COM",
        "Z:\\COMMAND.COM /C {top}CHECK14.BAT",
        {"GAME.CON is not version 1.4.\r\n", "GAME.CON declares version 1.4.\r\n"},
    });
}

// VPWHY.COM on vpwhy's fixtures: the Linux program's reports, with CR LF.
TEST(DosBinary, VpwhyFixturesUnderDosbox)
{
    expect_why_reports_under_emulator("dos", {{"VPWHY.COM", VPWHY_COM}}, "{top}VPWHY.COM");
}

}  // namespace
