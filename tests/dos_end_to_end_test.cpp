// VERPROBE.COM under DOSBox: one batch file runs it in a directory per case
// of the shared table and records its errorlevel, then runs the sample
// batch file CHECK14.BAT as users do (see expect_table_under_emulator).
// The same again under UPPERRUN.COM, whose int 21h hands every call back
// with bits 16-31 of the 32-bit registers changed: DOS promises only the
// 16-bit registers, and the answers must not depend on more.
#include <gtest/gtest.h>

#include "case_directories.h"
#include "why_cases.h"

namespace {

// UPPERRUN.COM and the program it runs: the command that names both.
const std::string kUpperRun = "{top}UPPERRUN.COM ";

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

// The launcher itself: UPPERCHK.COM ends with 1 only when a failed open
// came back as DOS failed it, SI, DI and BP kept, with every upper half
// holding its pattern.
TEST(DosBinary, UpperRunChangesTheUpperHalvesAndNothingElse)
{
    std::string root = make_temp_dir("verprobe-upper");
    lay_out_cases(root, {{"EMPTY", "", "", "", 0}});
    EmulatedRun run = run_emulated("dos", root,
                                   {{"UPPERRUN.COM", UPPERRUN_COM}, {"UPPERCHK.COM", UPPERCHK_COM}},
                                   {{"HOOKED", "EMPTY", kUpperRun + "{top}UPPERCHK.COM"},
                                    {"ALONE", "EMPTY", "{top}UPPERCHK.COM"}},
                                   120);
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    EXPECT_EQ(run.levels["HOOKED"], 1) << "the hook left an upper half, a low half or the carry";
    EXPECT_EQ(run.levels["ALONE"], 0) << "the check passes without the hook";
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

TEST(DosBinary, EveryEndToEndCaseWithUpperHalvesChanged)
{
    expect_table_under_emulator({
        "dos",
        {{"VERPROBE.COM", VERPROBE_COM}, {"CHECK14.BAT", CHECK14_BAT},
         {"UPPERRUN.COM", UPPERRUN_COM}},
        kUpperRun + "{top}VERPROBE.COM",
        kUpperRun + "Z:\\COMMAND.COM /C {top}CHECK14.BAT",
        {"GAME.CON is not version 1.4.\r\n", "GAME.CON declares version 1.4.\r\n"},
    });
}

TEST(DosBinary, VpwhyFixturesWithUpperHalvesChanged)
{
    expect_why_reports_under_emulator(
        "dos", {{"VPWHY.COM", VPWHY_COM}, {"UPPERRUN.COM", UPPERRUN_COM}},
        kUpperRun + "{top}VPWHY.COM");
}

}  // namespace
