// VERPROBE.COM on a disk error, under DOSBox: CRITRUN.COM runs it and, on
// its open, its first or second 512-byte read, its look-ahead read or its
// close, does what DOS does on a disk error (calls the INT 24h handler
// installed at that moment and acts on its answer). The probe has no
// handler of its own: the launcher's, standing for the command
// interpreter's prompt, must be the one reached, once, answering Retry or
// Fail as a user would; the errorlevel is then the file's true status
// after Retry and that of a failed call after Fail; and the probe writes
// nothing to the screen.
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
    long vector = -1, writes = -1;
    std::string told;
};

CritRun parse_crit_run(const std::string &line)
{
    CritRun run;
    run.line = line;
    std::istringstream words(line);
    for (std::string key; words >> key;) {
        if (key == "CRIT") words >> run.call >> run.n >> run.dos >> run.told;
        else if (key == "LEVEL") words >> run.level;
        else if (key == "INJECTED") words >> run.injected;
        else if (key == "ANSWER") words >> run.answer;
        else if (key == "OWN") words >> run.own;
        else if (key == "VECTOR") words >> run.vector;
        else if (key == "WRITES") words >> run.writes;
    }
    return run;
}

// One run: the case directory, the failing call and the answer given at
// the prompt, and the errorlevel that must come of it.
struct CritCase {
    std::string directory;
    std::string call;  // "O 1 3 R": CRITRUN's first four arguments
    long level;
};

const long kRetry = 1, kFail = 3, kNoAnswer = 255;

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

// After Retry, DOS does the call again and the run goes on: the file's
// true status, 1 for each file here. After Fail (DOS 3.0 and later) the
// call fails as any failed call: an open or a 512-byte read with the
// version line after it gives 0; a failed look-ahead adds nothing, and the
// next read starts at the byte it would have read; a failed close leaves
// the status decided. Under DOS 2.x (no Fail) the user's answer is Retry.
const std::vector<CritCase> &crit_cases()
{
    static const std::vector<CritCase> cases = {
        {"LATE", "N 0 3 R", 1},
        {"LATE", "O 1 3 R", 1},  {"LATE", "O 1 3 F", 0},
        {"LATE", "R 1 3 R", 1},  {"LATE", "R 1 3 F", 0},
        {"LATE", "R 2 3 R", 1},  {"LATE", "R 2 3 F", 0},
        {"LOOK", "L 1 3 R", 1},  {"LOOK", "L 1 3 F", 1},
        {"FIRST", "C 1 3 R", 1}, {"FIRST", "C 1 3 F", 1},
        {"LATE", "O 1 2 R", 1},  {"LATE", "R 1 2 R", 1},
        {"LATE", "R 2 2 R", 1},  {"LOOK", "L 1 2 R", 1},
        {"FIRST", "C 1 2 R", 1},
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

TEST(DosCriticalError, ThePromptAnswersAndRetryGivesTheTrueStatus)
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
        bool error_made = c.call[0] != 'N';
        EXPECT_EQ(r.level, c.level);
        EXPECT_EQ(r.injected, error_made ? 1 : 0);
        EXPECT_EQ(r.answer, !error_made ? kNoAnswer : r.told == "F" ? kFail : kRetry);
        EXPECT_EQ(r.own, error_made ? 1 : 0) << "the prompt's place was not reached once";
        EXPECT_EQ(r.vector, 1) << "the launcher's INT 24h vector is not in place";
        EXPECT_EQ(r.writes, 0);
    }
    EXPECT_EQ(snapshot(run.root + "/C"), run.cases_before) << "a case directory changed";
    if (!testing::Test::HasFailure())
        remove_dir(run.root);
}

// The launcher itself, on two small programs that write "X" and open
// GAME.CON: one leaves the critical-error vector as it finds it, and the
// launcher's handler answers; the other sets a handler of its own, which
// answers Fail in its place. The launcher tells the two apart.
TEST(DosCriticalError, LauncherTellsWhoseHandlerAnswered)
{
    struct Program {
        std::string name, bytes;
        std::string call;
        long own, answer;
    };
    const std::vector<Program> programs = {
        // mov ah,9; mov dx,114h; int 21h; mov ax,3D00h; mov dx,116h; int 21h;
        // mov ax,4C00h; int 21h; "X$"; "GAME.CON",0
        {"CARELESS.COM",
         std::string("\xb4\x09\xba\x14\x01\xcd\x21\xb8\x00\x3d\xba\x16\x01\xcd\x21"
                     "\xb8\x00\x4c\xcd\x21X$GAME.CON\0",
                     31),
         "O 1 3 F", 1, kFail},
        // mov ah,9; mov dx,11Fh; int 21h; mov ax,2524h; mov dx,11Ch; int 21h;
        // mov ax,3D00h; mov dx,121h; int 21h; mov ax,4C00h; int 21h;
        // handler: mov al,3; iret; "X$"; "GAME.CON",0
        {"OWNHNDLR.COM",
         std::string("\xb4\x09\xba\x1f\x01\xcd\x21\xb8\x24\x25\xba\x1c\x01\xcd\x21"
                     "\xb8\x00\x3d\xba\x21\x01\xcd\x21\xb8\x00\x4c\xcd\x21\xb0\x03\xcf"
                     "X$GAME.CON\0",
                     42),
         "O 1 3 R", 0, kFail},
    };
    std::string dir = make_temp_dir("verprobe-careless");
    std::string skipped;
    for (const Program &p : programs) {
        write_file(dir + "/" + p.name, p.bytes);
        CritRuns run = run_crit_cases({{"LATE", p.call, 0}}, {{p.name, dir + "/" + p.name}},
                                      p.name, &skipped);
        if (!skipped.empty()) {
            remove_dir(run.root);
            break;
        }
        ASSERT_EQ(run.lines.size(), 1u);
        CritRun r = parse_crit_run(run.lines[0]);
        SCOPED_TRACE(p.name + ": " + r.line);
        EXPECT_EQ(r.level, 0);
        EXPECT_EQ(r.injected, 1);
        EXPECT_EQ(r.own, p.own);
        EXPECT_EQ(r.answer, p.answer);
        EXPECT_EQ(r.writes, 1);
        EXPECT_EQ(r.vector, 1);
        if (!testing::Test::HasFailure())
            remove_dir(run.root);
    }
    remove_dir(dir);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

}  // namespace

int main(int argc, char **argv)
{
    return run_tests_with_tools(argc, argv, {}, "");
}
