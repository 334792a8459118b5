// VERPROBE.COM under DOSBox: one batch file runs it in a directory per case
// of the shared table and records its errorlevel, then runs the sample
// batch file CHECK14.BAT as users do (see expect_table_under_emulator).
// The same again under UPPERRUN.COM, whose int 21h hands every call back
// with bits 16-31 of the 32-bit registers changed: DOS promises only the
// 16-bit registers, and the answers must not depend on more.
// Under strace, what DOSBox opens for it on the host.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "case_directories.h"
#include "end_to_end_cases.h"
#include "test_support.h"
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

// An open(2) or openat(2) that strace logged: the path and the flags.
struct HostOpen {
    std::string path;
    std::string flags;
};

std::vector<HostOpen> host_opens(const std::string &log)
{
    std::vector<HostOpen> opens;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        size_t quote = line.find('"');
        size_t end = line.find("\", ", quote + 1);
        if (quote == std::string::npos || end == std::string::npos ||
            (line.find("open(") == std::string::npos && line.find("openat(") == std::string::npos))
            continue;
        size_t flags_end = line.find_first_of(",)", end + 3);
        opens.push_back({line.substr(quote + 1, end - quote - 1),
                         line.substr(end + 3, flags_end - end - 3)});
    }
    return opens;
}

// DOSBox opens a host file for writing exactly when DOS was asked to: under
// strace, every open it makes of a case's game.con (whatever its letter
// case) is for reading only, never to write, create or truncate. The tests
// run as root, so a read-only file could not show it. Every case's file is
// opened (the trace sees them all).
TEST(DosBinary, OpensGameConForReadingOnly)
{
    if (!program_on_path("strace") || system("strace -qq -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace not found, or it cannot trace here (Debian package strace)";
    std::string root = make_temp_dir("verprobe-dos-opens");
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    lay_out_cases(root, cases);
    std::vector<EmulatedCase> runs;
    for (const EndToEndCase &c : cases)
        runs.push_back({c.name, c.name, "{top}VERPROBE.COM"});
    const std::string log = root + "/opens.log";
    EmulatedRun run = run_emulated("dos", root, {{"VERPROBE.COM", VERPROBE_COM}}, runs, 300, 2,
                                   "strace -f -qq -o '" + log + "' -e trace=open,openat,creat");
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    std::set<std::string> opened;
    for (const HostOpen &open : host_opens(log)) {
        size_t slash = open.path.rfind('/');
        if (support::upper_case(open.path.substr(slash + 1)) != "GAME.CON")
            continue;
        opened.insert(open.path.substr(0, slash));
        EXPECT_EQ(open.flags.compare(0, 8, "O_RDONLY"), 0) << open.path << ": " << open.flags;
        for (const char *flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"})
            EXPECT_EQ(open.flags.find(flag), std::string::npos) << open.path << ": " << open.flags;
    }
    for (const EndToEndCase &c : cases) {
        if (!c.stored_name.empty() && !c.stored_as_directory) {
            EXPECT_EQ(opened.count("./C/" + c.name), 1u) << c.name << ": its file was not opened";
        }
    }
    if (!testing::Test::HasFailure())
        remove_dir(root);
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
