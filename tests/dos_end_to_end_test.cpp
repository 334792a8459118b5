// VERPROBE.COM under DOSBox: one batch file runs it in a directory per case
// of the shared table and records IF ERRORLEVEL into a results file.
#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "dos_tools.h"
#include "end_to_end_cases.h"
#include "why_cases.h"

namespace {

// The sample batch file as users run it: the probe on the PATH, in a
// directory with a version 1.4 file, then in one with an older file.
const char kRunSample[] =
    "PATH C:\\;Z:\\\r\n"
    "CD \\C\\CRLF\r\nZ:\\COMMAND.COM /C \\CHECK14.BAT >> \\SAMPLE.TXT\r\n"
    "CD \\C\\STOPFRST\r\nZ:\\COMMAND.COM /C \\CHECK14.BAT >> \\SAMPLE.TXT\r\n";

// The shared table's names are the case directories: DOS needs them 8.3.
bool is_dos_directory_name(const std::string &name)
{
    if (name.empty() || name.size() > 8)
        return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

TEST(DosBinary, EveryEndToEndCaseUnderDosbox)
{
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian package " EMULATOR_PACKAGE ")";
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    for (const EndToEndCase &c : cases)
        ASSERT_TRUE(is_dos_directory_name(c.name)) << c.name;

    BatchRun run = prepare_batch_run(
        "verprobe-dos", cases,
        {{"VERPROBE.COM", VERPROBE_COM}, {"CHECK14.BAT", CHECK14_BAT}}, "RUN.BAT",
        batch_file(cases, "\\", "\\VERPROBE.COM") + kRunSample);
    ASSERT_EQ(run_dosbox(EMULATOR, run.root, "RUN.BAT", 300), 0) << "DOSBox failed or timed out; see dosbox.log";
    check_batch_run(run, cases,
                    "GAME.CON declares version 1.4.\r\nGAME.CON is not version 1.4.\r\n");
}

// VPWHY.COM on vpwhy's fixtures: the Linux program's reports, with CR LF.
TEST(DosBinary, VpwhyFixturesUnderDosbox)
{
    if (!program_on_path(EMULATOR))
        GTEST_SKIP() << EMULATOR " not found (Debian package " EMULATOR_PACKAGE ")";
    std::vector<EndToEndCase> cases;
    for (const WhyCase &c : why_cases())
        cases.push_back(c.file);
    BatchRun run = prepare_batch_run("vpwhy-dos", cases, {{"VPWHY.COM", VPWHY_COM}}, "RUN.BAT",
                                     batch_file(cases, "\\", "\\VPWHY.COM"));
    ASSERT_EQ(run_dosbox(EMULATOR, run.root, "RUN.BAT", 300), 0)
        << "DOSBox failed or timed out; see dosbox.log";
    expect_why_reports(run.root, why_cases());
}

}  // namespace
