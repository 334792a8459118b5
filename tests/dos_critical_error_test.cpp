// VERPROBE.COM on a disk error, under DOSBox: CRITRUN.COM runs it and, on
// its open, its first or second 512-byte read, its look-ahead read or its
// close, does what DOS does on a disk error (calls the INT 24h handler
// installed at that moment and acts on its answer). The probe's own
// handler must answer, write nothing and call no DOS function; its
// errorlevel is the one a failed call gives; and the launcher's handler,
// standing for the command interpreter's prompt, is never reached.
#include <stdio.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "dos_tools.h"
#include "end_to_end_cases.h"
#include "test_support.h"

namespace {

using support::kVersionCrLf;

// Lines of text filling exactly size bytes (CR LF ends each).
std::string filler(size_t size)
{
    std::string text;
    while (text.size() + 40 <= size)
        text += std::string(38, 'a' + text.size() / 40 % 26) + "\r\n";
    text += std::string(size - text.size() - 2, 'z') + "\r\n";
    return text;
}

// What CRITRUN printed for one run (see tests/critical_error_launcher.cpp).
struct CritRun {
    std::string line;
    std::string call;
    long n = -1, dos = -1, level = -1, injected = -1, answer = -1, own = -1;
    long vector = -1, answer_vector = -1, writes = -1, dos_calls = -1, clobbered = -1;
};

CritRun parse_crit_run(const std::string &line)
{
    CritRun run;
    run.line = line;
    std::istringstream words(line);
    for (std::string key; words >> key;) {
        if (key == "CRIT") words >> run.call >> run.n >> run.dos;
        else if (key == "LEVEL") words >> run.level;
        else if (key == "INJECTED") words >> run.injected;
        else if (key == "ANSWER") words >> run.answer;
        else if (key == "OWN") words >> run.own;
        else if (key == "VECTOR") words >> run.vector;
        else if (key == "ANSWERVEC") words >> run.answer_vector;
        else if (key == "WRITES") words >> run.writes;
        else if (key == "DOSCALLS") words >> run.dos_calls;
        else if (key == "CLOBBERED") words >> run.clobbered;
    }
    return run;
}

// One run: the case directory, the failing call, and what must come of it.
struct CritCase {
    std::string directory;
    std::string call;  // "O 1 3": CRITRUN's first three arguments
    long level;
    long answer;       // 3 Fail, 2 Abort, 255 for no error made
};

const long kFail = 3, kAbort = 2, kNoAnswer = 255;

// The files: the version line after the second 512-byte read; the version
// line first; and a CR at the end of the first 512 bytes, its LF after it,
// so that a one-byte look-ahead read resolves it.
std::vector<EndToEndCase> crit_files()
{
    return {
        {"LATE", filler(1100) + kVersionCrLf, "GAME.CON", "", 1},
        {"FIRST", kVersionCrLf, "GAME.CON", "", 1},
        {"LOOK", std::string(511, 'x') + "\r\n" + kVersionCrLf, "GAME.CON", "", 1},
    };
}

// Under DOS 3.0 and later (Fail allowed) a disk error is a failed call: an
// open or a 512-byte read gives 0 with the version line after it, a failed
// look-ahead read adds nothing and a failed close leaves the status
// decided. Under DOS 2.x (no Fail) the probe answers Abort: errorlevel 0.
const std::vector<CritCase> &crit_cases()
{
    static const std::vector<CritCase> cases = {
        {"LATE", "N 0 3", 1, kNoAnswer},
        {"LATE", "O 1 3", 0, kFail},
        {"LATE", "R 1 3", 0, kFail},
        {"LATE", "R 2 3", 0, kFail},
        {"LOOK", "L 1 3", 1, kFail},
        {"FIRST", "C 1 3", 1, kFail},
        {"LATE", "O 1 2", 0, kAbort},
        {"LATE", "R 2 2", 0, kAbort},
        {"FIRST", "C 1 2", 0, kAbort},
    };
    return cases;
}

// Runs CRITRUN on program for each case in one DOSBox session (through
// scripts/batch-run, a case each, so that each keeps its own output), with
// the case files laid out in a new directory and the programs copied in.
// Gives what CRITRUN printed, a line per run in order ("" for a run that
// printed nothing), and the directory; *skipped says why DOSBox could not
// run, if it could not.
struct CritRuns {
    std::string root;
    DirectorySnapshot cases_before;
    std::vector<std::string> lines;
};

CritRuns run_crit_cases(const std::vector<CritCase> &cases,
                        std::map<std::string, std::string> programs,
                        const std::string &program, std::string *skipped)
{
    CritRuns runs;
    runs.root = make_temp_dir("verprobe-crit");
    lay_out_cases(runs.root, crit_files());
    runs.cases_before = snapshot(runs.root + "/C");
    programs["CRITRUN.COM"] = CRITRUN_COM;
    std::vector<EmulatedCase> batch;
    for (const CritCase &c : cases)
        batch.push_back({"K" + std::to_string(batch.size()), c.directory,
                         "{top}CRITRUN.COM " + c.call + " {top}" + program});
    EmulatedRun run = run_emulated("dos", runs.root, programs, batch, 240);
    *skipped = run.runner_status == 77 ? run.messages : "";
    if (!skipped->empty())
        return runs;
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    for (const EmulatedCase &c : batch) {
        std::string line = run.output(c.name);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        runs.lines.push_back(line);
    }
    return runs;
}

TEST(DosCriticalError, ProbeFailsTheCallWithNoPromptNoOutputAndNoDosCall)
{
    const std::vector<CritCase> &cases = crit_cases();
    std::string skipped;
    CritRuns run = run_crit_cases(cases, {{"VERPROBE.COM", VERPROBE_COM}}, "VERPROBE.COM",
                                  &skipped);
    if (!skipped.empty()) {
        remove_dir(run.root);
        GTEST_SKIP() << skipped;
    }
    ASSERT_EQ(run.lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); i++) {
        const CritCase &c = cases[i];
        CritRun r = parse_crit_run(run.lines[i]);
        printf("%s\n", r.line.c_str());
        SCOPED_TRACE(c.directory + " " + c.call + ": " + r.line);
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.injected, c.answer == kNoAnswer ? 0 : 1);
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.own, 0) << "the prompt's place was reached";
        EXPECT_EQ(r.vector, 1) << "the launcher's INT 24h vector is not back";
        // Under DOS 2.x the probe puts the vector back before its Abort.
        EXPECT_EQ(r.answer_vector, c.answer == kAbort ? 1 : 0);
        EXPECT_EQ(r.writes, 0);
        EXPECT_EQ(r.dos_calls, 0);
        EXPECT_EQ(r.clobbered, 0);
    }
    EXPECT_EQ(snapshot(run.root + "/C"), run.cases_before) << "a case directory changed";
    if (!testing::Test::HasFailure())
        remove_dir(run.root);
}

// The launcher itself: a program with no handler of its own, which writes
// "X" and opens GAME.CON, reaches the launcher's handler and is counted.
TEST(DosCriticalError, LauncherCatchesAProgramThatLeavesThePromptInPlace)
{
    // mov ah,9; mov dx,114h; int 21h; mov ax,3D00h; mov dx,116h; int 21h;
    // mov ax,4C00h; int 21h; "X$"; "GAME.CON",0
    const std::string careless(
        "\xb4\x09\xba\x14\x01\xcd\x21\xb8\x00\x3d\xba\x16\x01\xcd\x21\xb8\x00\x4c\xcd\x21"
        "X$GAME.CON\0",
        31);
    const std::vector<CritCase> cases = {{"LATE", "O 1 3", 0, kFail}};
    std::string program = make_temp_dir("verprobe-careless");
    write_file(program + "/CARELESS.COM", careless);
    std::string skipped;
    CritRuns run = run_crit_cases(cases, {{"CARELESS.COM", program + "/CARELESS.COM"}},
                                  "CARELESS.COM", &skipped);
    remove_dir(program);
    if (!skipped.empty()) {
        remove_dir(run.root);
        GTEST_SKIP() << skipped;
    }
    ASSERT_EQ(run.lines.size(), 1u);
    CritRun r = parse_crit_run(run.lines[0]);
    SCOPED_TRACE(r.line);
    EXPECT_EQ(r.injected, 1);
    EXPECT_EQ(r.own, 1);
    EXPECT_EQ(r.answer, kFail);
    EXPECT_EQ(r.writes, 1);
    EXPECT_EQ(r.vector, 1);
    if (!testing::Test::HasFailure())
        remove_dir(run.root);
}

}  // namespace

int main(int argc, char **argv)
{
    return run_tests_with_tools(argc, argv, {}, "");
}
