// VERPROBE.COM in memory blocks of every size, under DOSBox (through
// scripts/batch-run, one case a run): HOLERUN.COM
// runs it in a hole of N bytes right below a block filled with a pattern,
// and reports the block the probe got, its errorlevel, and every byte of
// the pattern it changed. N goes from too small to load, through the
// probe's refusals, to more than 64 KiB. VPWHY.COM, over the same
// start-up, is run the same way. Each program shares HOLERUN's standard
// output: the probe must write nothing there, VPWHY.COM why it refused.
#include <stdio.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_directories.h"
#include "dos_tools.h"
#include "end_to_end_cases.h"

namespace {

// What HOLERUN printed for one run (see tests/hole_launcher.cpp).
struct HoleRun {
    std::string child;      // the case directory, or the test program
    long hole = -1;
    long load_error = 0;    // LOADFAIL: DOS's error code
    bool loaded = false;
    std::string psp;        // hex, as printed
    long block = -1;        // the program's block in bytes, PSP included
    long level = -1;
    std::string window;     // PSP:FFFAh-FFFFh, hex bytes in memory order
    long outside = -1;      // pattern bytes changed outside that window
    std::string setup;      // why the launcher could not set up, if it could not
    std::string line;
    std::string child_output;  // what the program wrote before HOLERUN's line
};

HoleRun parse_hole_run(const std::string &child, const std::string &line)
{
    HoleRun run;
    run.child = child;
    run.line = line;
    std::istringstream words(line);
    for (std::string key; words >> key;) {
        if (key == "HOLE") words >> run.hole;
        else if (key == "LOADFAIL") words >> run.load_error;
        else if (key == "PSP") { words >> run.psp; run.loaded = true; }
        else if (key == "BLOCK") words >> run.block;
        else if (key == "LEVEL") words >> run.level;
        else if (key == "WINDOW") words >> run.window;
        else if (key == "OUTSIDE") words >> run.outside;
        else if (key == "SETUP") words >> run.setup;
    }
    return run;
}

// HOLERUN's runs, one case each (named H<n>, so that each keeps its own
// output): a program run in a hole of each size, in a case directory.
struct HoleRuns {
    std::vector<EmulatedCase> cases;
    std::map<std::string, std::string> child;  // by case name

    void add(const std::string &directory, const std::string &label,
             const std::string &program, const std::vector<long> &holes)
    {
        for (long hole : holes) {
            std::string name = "H" + std::to_string(cases.size());
            cases.push_back({name, directory,
                             "{top}HOLERUN.COM " + std::to_string(hole) + " " + program});
            child[name] = label;
        }
    }
};

// Holes around every threshold at 16-byte steps, then up to and past the
// program's 64 KiB segment (its block is the hole less the copy of the
// environment DOS puts below it).
std::vector<long> hole_sizes()
{
    std::vector<long> holes;
    for (long n = 256; n <= 6144; n += 16)
        holes.push_back(n);
    for (long n : {8192L, 16384L, 32768L, 49152L})
        holes.push_back(n);
    for (long n = 65536 - 64; n <= 65536 + 256; n += 16)
        holes.push_back(n);
    for (long n : {70000L, 131072L, 262144L})
        holes.push_back(n);
    return holes;
}

// The bytes DOSBox's loader leaves at PSP:FFFAh: the start address it
// pushes (IP 0100h, CS the PSP) and the word 0 at FFFEh.
std::string loader_window(const std::string &psp)
{
    return "0001" + psp.substr(2, 2) + psp.substr(0, 2) + "0000";
}

// Runs the cases in DOSBox, with HOLERUN and the programs (name in root ->
// source path) in root, and gives back what HOLERUN printed in each run
// that printed anything; *skipped tells whether DOSBox is missing.
std::vector<HoleRun> run_holes(const std::string &root, const HoleRuns &holes,
                               std::map<std::string, std::string> programs,
                               std::string *skipped)
{
    programs["HOLERUN.COM"] = HOLERUN_COM;
    EmulatedRun run = run_emulated("dos", root, programs, holes.cases, 240);
    *skipped = run.runner_status == 77 ? run.messages : "";
    std::vector<HoleRun> runs;
    if (!skipped->empty())
        return runs;
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    for (const EmulatedCase &c : holes.cases) {
        // The program's output (it shares HOLERUN's), then HOLERUN's line.
        std::string output = run.output(c.name);
        size_t own = output.rfind("HOLE ");
        if (own == std::string::npos)
            continue;
        std::string line = output.substr(own);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        runs.push_back(parse_hole_run(holes.child.at(c.name), line));
        runs.back().child_output = output.substr(0, own);
        EXPECT_EQ(runs.back().setup, "") << runs.back().child << ": " << line;
    }
    return runs;
}

const EndToEndCase &table_case(const std::string &name)
{
    for (const EndToEndCase &c : end_to_end_cases()) {
        if (c.name == name)
            return c;
    }
    ADD_FAILURE() << "no case " << name;
    return end_to_end_cases().front();
}

// The launcher itself: a program that writes nothing of its own shows
// what the loader writes (exactly the six bytes at PSP:FFFAh, in a block
// of any size), and one that writes a byte at PSP:FFF0h is caught.
TEST(DosMemoryBlock, LauncherSeesTheLoadersSixBytesAndAStrayWrite)
{
    // mov sp,0100h (its own frames inside its PSP); mov ax,4C00h; int 21h
    const std::string quiet("\xbc\x00\x01\xb8\x00\x4c\xcd\x21", 8);
    // mov byte [FFF0h],55h; then the same
    const std::string stray = "\xc6\x06\xf0\xff\x55" + quiet;
    std::string root = make_temp_dir("verprobe-holes");
    write_file(root + "/QUIET.COM", quiet);
    write_file(root + "/STRAY.COM", stray);
    lay_out_cases(root, {{"EMPTY", "", "", "", 0}});
    const std::vector<long> holes = {1024, 2048, 16384, 65536 - 160};
    HoleRuns batch;
    batch.add("EMPTY", "QUIET", "{top}QUIET.COM", holes);
    batch.add("EMPTY", "STRAY", "{top}STRAY.COM", holes);
    std::string skipped;
    std::vector<HoleRun> runs = run_holes(root, batch, {}, &skipped);
    if (!skipped.empty()) {
        remove_dir(root);
        GTEST_SKIP() << skipped;
    }
    ASSERT_EQ(runs.size(), 2 * holes.size());
    for (const HoleRun &run : runs) {
        ASSERT_TRUE(run.loaded) << run.line;
        ASSERT_LT(run.block, 0xfff0) << "the guard must lie in the program's segment";
        EXPECT_EQ(run.level, 0) << run.line;
        EXPECT_EQ(run.window, loader_window(run.psp)) << run.line;
        EXPECT_EQ(run.outside, run.child == "STRAY" ? 1 : 0) << run.line;
        if (run.child == "STRAY") {
            std::ostringstream at;
            at << std::uppercase << std::hex << 0xfff0 - run.block;
            EXPECT_NE(run.line.find("AT " + std::string(4 - at.str().size(), '0') + at.str()),
                      std::string::npos)
                << run.line;
        }
    }
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

TEST(DosMemoryBlock, ProbeKeepsToItsBlockAndAnswersFromTheSmallestThatHoldsIt)
{
    // The version line, the stop line, and a version line 70000 bytes in.
    const std::vector<EndToEndCase> cases = {table_case("CRLF"), table_case("STOPFRST"),
                                             table_case("BIG")};
    HoleRuns batch;
    for (const EndToEndCase &c : cases)
        batch.add(c.name, c.name, "{top}VERPROBE.COM", hole_sizes());
    const std::string root = make_temp_dir("verprobe-holes");
    lay_out_cases(root, cases);
    const DirectorySnapshot before = snapshot(root + "/C");
    std::string skipped;
    std::vector<HoleRun> runs =
        run_holes(root, batch, {{"VERPROBE.COM", VERPROBE_COM}}, &skipped);
    if (!skipped.empty()) {
        remove_dir(root);
        GTEST_SKIP() << skipped;
    }
    EXPECT_EQ(runs.size(), cases.size() * hole_sizes().size()) << "the batch stopped early";

    std::map<std::string, int> status;
    for (const EndToEndCase &c : cases)
        status[c.name] = c.status;
    long largest_unloaded = 0, smallest_loaded = 1L << 30, smallest_block = 1L << 30;
    long largest_refused = 0, smallest_answered = 1L << 30;
    for (const HoleRun &run : runs) {
        EXPECT_EQ(run.outside, 0) << run.child << ": " << run.line;
        EXPECT_EQ(run.child_output, "") << run.child << ": the probe wrote: " << run.line;
        if (!run.loaded) {
            EXPECT_EQ(run.load_error, 8) << run.line;  // not enough memory
            largest_unloaded = std::max(largest_unloaded, run.hole);
            continue;
        }
        smallest_loaded = std::min(smallest_loaded, run.hole);
        smallest_block = std::min(smallest_block, run.block);
        if (run.block < 0x10000) {
            EXPECT_EQ(run.window, loader_window(run.psp)) << run.child << ": " << run.line;
        }
        if (run.block >= 5 * 1024)
            EXPECT_EQ(run.level, status[run.child]) << run.child << ": " << run.line;
        else
            EXPECT_TRUE(run.level == 0 || run.level == status[run.child]) << run.line;
        if (status[run.child] == 1) {
            if (run.level == 1)
                smallest_answered = std::min(smallest_answered, run.block);
            else
                largest_refused = std::max(largest_refused, run.block);
        }
    }
    // Every size was met: too small to load, loaded and refused, answered;
    // and each threshold is sharp. Below the start-up's minimum the probe
    // ends at once; from it up, short of the answer, the heap refuses.
    long start_up_minimum = 16 * elf_symbol(NM, VERPROBE_ELF, "__min_block_paragraphs");
    EXPECT_GT(largest_unloaded, 0);
    EXPECT_LT(largest_unloaded, smallest_loaded);
    EXPECT_LT(smallest_block, start_up_minimum) << "no start-up refusal met";
    EXPECT_GE(largest_refused, start_up_minimum) << "no heap refusal met";
    EXPECT_LT(largest_refused, smallest_answered);
    printf("smallest block answered in: %ld bytes (largest refused: %ld)\n",
           smallest_answered, largest_refused);
    EXPECT_EQ(snapshot(root + "/C"), before) << "a case directory changed";
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

// VPWHY.COM keeps to its block of any size, and it answers in every block
// from some size on and refuses (errorlevel 0) in every smaller one, saying
// why: below the start-up's minimum "not enough memory", written by the
// start-up; above it, short of the reader's buffer, a report line.
TEST(DosMemoryBlock, VpwhyKeepsToItsBlockAndSaysWhenMemoryIsShort)
{
    const EndToEndCase &c = table_case("CRLF");
    std::vector<long> holes = {1024, 4096, 4608, 16384, 32768, 65536 - 64, 65536 + 256, 131072};
    for (long n = 6144; n <= 13312; n += 64)
        holes.push_back(n);
    HoleRuns batch;
    batch.add(c.name, c.name, "{top}VPWHY.COM", holes);
    const std::string root = make_temp_dir("vpwhy-holes");
    lay_out_cases(root, {c});
    std::string skipped;
    std::vector<HoleRun> runs = run_holes(root, batch, {{"VPWHY.COM", VPWHY_COM}}, &skipped);
    if (!skipped.empty()) {
        remove_dir(root);
        GTEST_SKIP() << skipped;
    }
    EXPECT_EQ(runs.size(), holes.size()) << "the batch stopped early";
    const long start_up_minimum = 16 * elf_symbol(NM, VPWHY_ELF, "__min_block_paragraphs");
    const std::string heap_refused =
        "game.con: no memory for the reader's buffer: not version 1.4 (status 0)\r\n";
    long largest_refused = 0, smallest_answered = 1L << 30;
    bool start_up_refusal_met = false, heap_refusal_met = false;
    for (const HoleRun &run : runs) {
        EXPECT_EQ(run.outside, 0) << run.line;
        if (!run.loaded) {
            EXPECT_EQ(run.child_output, "") << run.line;
            continue;
        }
        if (run.block < 0x10000) {
            EXPECT_EQ(run.window, loader_window(run.psp)) << run.line;
        }
        EXPECT_TRUE(run.level == 0 || run.level == c.status) << run.line;
        if (run.block < start_up_minimum) {
            start_up_refusal_met = true;
            EXPECT_EQ(run.level, 0) << run.line;
            EXPECT_EQ(run.child_output, "not enough memory\r\n") << run.line;
        } else if (run.level != c.status) {
            heap_refusal_met = true;
            EXPECT_EQ(run.child_output, heap_refused) << run.line;
        } else {
            EXPECT_NE(run.child_output.find("(status 1)\r\n"), std::string::npos)
                << run.child_output << run.line;
        }
        if (run.level == c.status)
            smallest_answered = std::min(smallest_answered, run.block);
        else
            largest_refused = std::max(largest_refused, run.block);
    }
    EXPECT_TRUE(start_up_refusal_met) << "no block below the start-up's minimum";
    EXPECT_TRUE(heap_refusal_met) << "no block short of the reader's buffer";
    EXPECT_LT(largest_refused, smallest_answered);
    EXPECT_LT(smallest_answered, 16384);
    printf("VPWHY.COM: smallest block answered in: %ld bytes (largest refused: %ld; "
           "the start-up's minimum: %ld)\n",
           smallest_answered, largest_refused, start_up_minimum);
    if (!testing::Test::HasFailure())
        remove_dir(root);
}

}  // namespace

int main(int argc, char **argv)
{
    return run_tests_with_tools(argc, argv, {NM}, "nm (binutils)");
}
