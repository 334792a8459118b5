#include "why_cases.h"

#include <gtest/gtest.h>

#include <sstream>

#include "case_directories.h"
#include "test_support.h"

namespace {

const std::string &kVersion = support::kVersionText;
const std::string &kStop = support::kStopText;
const char kNo[] = "not version 1.4 (status 0)\n";

const char kHelp[] =
    "usage: vpwhy [FILE]\n"
    "Tells why verprobe gives FILE (game.con by default) the status it gives:\n"
    "a line each for the deciding line, near misses and what hides the rest,\n"
    "as FILE:LINE: text. The exit status is verprobe's (1: version 1.4, 0: not).\n";

WhyCase file(const std::string &name, const std::string &bytes, int status,
             const std::string &report)
{
    return WhyCase{EndToEndCase{name, bytes, "game.con", "", status}, report, false};
}

// "neither marker line in N line(s)".
std::string neither(int lines)
{
    return "game.con: neither marker line in " + std::to_string(lines) +
           (lines == 1 ? " line: " : " lines: ") + kNo;
}

std::vector<WhyCase> make_cases()
{
    std::vector<WhyCase> cases = {
        file("VERSION", "[game]\r\n" + kVersion + "\r\n" + kStop + "\r\n", 1,
             "game.con:2: the version line (byte 8): version 1.4 (status 1)\n"),
        file("CUT255", std::string(255, '=') + kVersion + "\r\n", 1,
             "game.con:1: the version line (byte 255): version 1.4 (status 1)\n"
             "game.con:1: piece 2 of its line (lines are read in pieces of 255 bytes)\n"),
        file("CUT256", std::string(256, '=') + kVersion + "\r\n", 0,
             "game.con:1: near miss (after a cut, text before): \"=" + kVersion + "\"\n" +
                 neither(1)),
        file("SPLIT254", std::string(254, '=') + kVersion + "\r\n", 0,
             "game.con:1: near miss (split by a cut): \"elkorand Version 1.4\"\n" + neither(1)),
        file("CUT765", std::string(765, '=') + kVersion + "\r\n", 1,
             "game.con:1: the version line (byte 765): version 1.4 (status 1)\n"
             "game.con:1: piece 4 of its line (lines are read in pieces of 255 bytes)\n"),
        // Lines and bytes counted past 65,535.
        file("BIGLINES", std::string(70000, '\n') + kVersion + "\r\n", 1,
             "game.con:70001: the version line (byte 70000): version 1.4 (status 1)\n"),
        file("BIGSTOP", std::string(69998, ';') + "\r\n" + kStop + "\r\n" + kVersion + "\r\n", 0,
             "game.con:2: the stop line (byte 70000): not version 1.4 (status 0)\n"
             "game.con:3: a version line after it (byte 70026), never read\n"),
        file("BIGCTRLZ", std::string(69998, ';') + "\r\n\x1a" + kVersion + "\r\n", 0,
             "game.con:2: the data ends at a Ctrl-Z (byte 70000); nothing after it is read\n"
             "game.con:2: behind it, the version line (byte 70001), never read\n" + neither(1)),
        file("CTRLZ", "intro\r\n\x1a" + kVersion + "\r\n", 0,
             "game.con:2: the data ends at a Ctrl-Z (byte 7); nothing after it is read\n"
             "game.con:2: behind it, the version line (byte 8), never read\n" + neither(1)),
        file("CTRLZSTP", "intro\r\n\x1a" + kStop + "\r\n" + kVersion + "\r\n", 0,
             "game.con:2: the data ends at a Ctrl-Z (byte 7); nothing after it is read\n"
             "game.con:2: behind it, the stop line (byte 8), never read\n" + neither(1)),
        file("CTRLZNON", "intro\r\n\x1a junk\r\n", 0,
             "game.con:2: the data ends at a Ctrl-Z (byte 7); nothing after it is read\n"
             "game.con: no marker line behind the Ctrl-Z\n" + neither(1)),
        file("STOPFRST", "[game]\r\n" + kStop + "\r\n" + kVersion + "\r\n", 0,
             "game.con:2: the stop line (byte 8): not version 1.4 (status 0)\n"
             "game.con:3: a version line after it (byte 34), never read\n"),
        // Only a version line is reported after the stop line, never a second stop line.
        file("STOPTWCE", kStop + "\r\n[game]\r\n" + kStop + "\r\n", 0,
             "game.con:1: the stop line (byte 0): not version 1.4 (status 0)\n"),
        file("NOLF", "intro\r\n" + kVersion, 0,
             "game.con:2: near miss (no line end): \"" + kVersion + "\"\n" + neither(2)),
        file("BLANK", kVersion + " \r\n", 0,
             "game.con:1: near miss (blank after): \"" + kVersion + " \"\n" + neither(1)),
        file("TAB", "\t" + kVersion + "\r\n", 0,
             "game.con:1: near miss (blank before): \"\\x09" + kVersion + "\"\n" + neither(1)),
        file("ZERO", kVersion + std::string(1, '\0') + "\r\n", 0,
             "game.con:1: near miss (zero byte): \"" + kVersion + "\\x00\"\n" + neither(1)),
        file("CASE", "Velkorand version 1.4\r\n", 0,
             "game.con:1: near miss (letter case): \"Velkorand version 1.4\"\n" + neither(1)),
        file("VER13", "Velkorand Version 1.3\r\n", 0,
             "game.con:1: near miss (version 1.3): \"Velkorand Version 1.3\"\n" + neither(1)),
        file("MANY", std::string() + "Velkorand Version 1.3\r\n" + "velkorand version 1.4\r\n" +
                         "VELKORAND GAME.CON FILE.\r\n" + "Velkorand Version 1.5\r\n" +
                         "Velkorand Version 1.4 \r\n" + "Velkorand Version 1.6\r\n" +
                         "Velkorand Version 2\r\n" + kVersion + "\r\n", 1,
             "game.con:1: near miss (version 1.3): \"Velkorand Version 1.3\"\n"
             "game.con:2: near miss (letter case): \"velkorand version 1.4\"\n"
             "game.con:3: near miss (letter case): \"VELKORAND GAME.CON FILE.\"\n"
             "game.con:4: near miss (version 1.5): \"Velkorand Version 1.5\"\n"
             "game.con:5: near miss (blank after): \"Velkorand Version 1.4 \"\n"
             "game.con: 2 more near misses\n"
             "game.con:8: the version line (byte 163): version 1.4 (status 1)\n"),
        file("EMPTY", "", 0, std::string("game.con: no data: ") + kNo),
        {{"GAMEDIR", "", "game.con", "", 0, true},
         std::string("game.con: a directory, not a file: ") + kNo, false},
        {{"MISSING", "", "", "", 0}, std::string("game.con: no such file: ") + kNo, false},
        {{"OTHER", kVersion + "\n", "other.con", "other.con", 1},
         "other.con:1: the version line (byte 0): version 1.4 (status 1)\n", false},
        {{"USAGE", kVersion + "\n", "game.con", "a b", 2}, "", false},
        {{"HELP", kVersion + "\n", "game.con", "--help", 0}, kHelp, false},
        {{"SLASHHLP", kVersion + "\n", "game.con", "/?", 0}, kHelp, true},
    };
    return cases;
}

}  // namespace

const std::vector<WhyCase> &why_cases()
{
    static const std::vector<WhyCase> cases = make_cases();
    return cases;
}

std::string with_crlf(const std::string &text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::vector<std::string> words_of(const std::string &arguments)
{
    std::vector<std::string> words;
    std::istringstream split(arguments);
    for (std::string word; split >> word;)
        words.push_back(word);
    return words;
}

void expect_why_reports_under_emulator(const std::string &system,
                                      const std::map<std::string, std::string> &programs,
                                      const std::string &program)
{
    const std::vector<WhyCase> &cases = why_cases();
    std::vector<EndToEndCase> files;
    std::vector<EmulatedCase> runs;
    for (const WhyCase &c : cases) {
        files.push_back(c.file);
        runs.push_back({c.file.name, c.file.name,
                        program + (c.file.arguments.empty() ? "" : " " + c.file.arguments)});
    }
    std::string root = make_temp_dir("vpwhy-" + system);
    lay_out_cases(root, files);
    EmulatedRun run = run_emulated(system, root, programs, runs, 300);
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    for (const WhyCase &c : cases) {
        auto found = run.levels.find(c.file.name);
        if (found == run.levels.end()) {
            ADD_FAILURE() << c.file.name << " was not run";
            continue;
        }
        EXPECT_EQ(found->second, c.file.status) << c.file.name;
        EXPECT_EQ(run.output(c.file.name), with_crlf(c.report)) << c.file.name;
    }
    if (!testing::Test::HasFailure())
        remove_dir(root);
}
