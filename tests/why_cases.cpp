/*
 * Builds the table of vpwhy fixtures, each a small file, the arguments to pass, the expected exit
 * status and the exact expected standard output and standard error, and runs that table under an
 * emulator. Small builder functions fill in the common fields, one function lists every fixture,
 * and an accessor builds that list once and returns the same vector after that. The emulator
 * driver keeps the cases made for the named system, lays their files out in a temporary directory
 * and runs each one. It then compares each case's status and its report, converted to CR LF.
 */
#include "why_cases.h"

#include <gtest/gtest.h>

#include <sstream>

#include "case_directories.h"
#include "test_support.h"

namespace {

const std::string &kVersion = support::kVersionText;
const std::string &kStop = support::kStopText;
// The verdict tail that ends every status-0 report line below, so each expected report is built
// from it rather than retyped.
const char kNo[] = "not version 1.4 (status 0)\n";

// The whole help text, expected on standard output with status 0 for both --help and /?.
const char kHelp[] =
    "usage: vpwhy [--] [FILE]\n"
    "Tells why verprobe gives FILE (game.con by default) the status it gives:\n"
    "a line each for the deciding line, near misses and what hides the rest,\n"
    "as FILE:LINE: text. The exit status is verprobe's (1: version 1.4, 0: not),\n"
    "and 0 after a usage error. -- ends the options: vpwhy -- -x reads -x.\n";

// Fills the fields every plain-file case shares: the file is stored as game.con, there are no
// arguments, and standard error is expected to be empty. The case runs on every system.
WhyCase file(const std::string &name, const std::string &bytes, int status,
             const std::string &report)
{
    return WhyCase{EndToEndCase{name, bytes, "game.con", "", status}, report, false};
}

// A file of one line with a near miss for the given reasons: its report.
WhyCase near_miss(const std::string &name, const std::string &line, const std::string &reasons,
                  const std::string &shown)
{
    return file(name, line + "\r\n", 0,
                "game.con:1: near miss (" + reasons + "): \"" + shown + "\"\n" +
                    "game.con: neither marker line in 1 line: " + kNo);
}

// A usage error: nothing on standard output, the usage on standard error,
// and 0, which a batch file never takes for version 1.4.
WhyCase usage_error(const std::string &name, const std::string &arguments,
                    const std::string &before_usage = "")
{
    // The file holds a real version line, yet the status is 0 and standard output is empty. This
    // shows that a usage error stops vpwhy before it reads anything.
    return {{name, kVersion + "\n", "game.con", arguments, 0}, "", false,
            before_usage + kWhyUsage + "\n"};
}

// A device name, which DOS and Windows open as the device wherever it
// appears: refused at once, never read.
WhyCase device(const std::string &name, const std::string &device_name, unsigned systems)
{
    // The stored name is empty, so no file is laid out, and the argument is the device name
    // itself. The report names the argument rather than game.con. The systems mask keeps the case
    // off every system where the name is not a device.
    return {{name, "", "", device_name, 0},
            device_name + ": a device, not a file: " + kNo, false, "", systems};
}

// "neither marker line in N line(s)".
std::string neither(int lines)
{
    // The verdict when no marker line was found, in singular or plural: neither(1) gives "in 1
    // line: " and neither(2) gives "in 2 lines: ".
    return "game.con: neither marker line in " + std::to_string(lines) +
           (lines == 1 ? " line: " : " lines: ") + kNo;
}

std::vector<WhyCase> make_cases()
{
    // Cut cases: lines are read in 255-byte pieces, so byte 255 starts piece 2 and 765 = 3 × 255
    // starts piece 4. A marker at byte 256 has one '=' before it within its piece, and one at byte
    // 254 straddles the cut.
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
        {{"HELP", kVersion + "\n", "game.con", "--help", 0}, kHelp, false},
        {{"SLASHHLP", kVersion + "\n", "game.con", "/?", 0}, kHelp, true},
        // The near misses people write: more text after the marker's, blanks
        // doubled or a tab between its words, each also with letter case.
        near_miss("AFTWORD", kVersion + " beta", "text after", kVersion + " beta"),
        near_miss("AFTSEMI", kVersion + ";", "text after", kVersion + ";"),
        near_miss("SPACE2", "Velkorand  Version 1.4", "spacing", "Velkorand  Version 1.4"),
        near_miss("SPACETAB", "Velkorand\tVersion 1.4", "spacing", "Velkorand\\x09Version 1.4"),
        near_miss("CASEAFT", "VELKORAND VERSION 1.4 BETA", "letter case, text after",
                  "VELKORAND VERSION 1.4 BETA"),
        near_miss("CASESPC", "velkorand version  1.4", "letter case, spacing",
                  "velkorand version  1.4"),
        near_miss("AFTSTOP", kVersion + ".", "text after", kVersion + "."),
        near_miss("VER13AFT", "Velkorand Version 1.3 beta", "version 1.3, text after",
                  "Velkorand Version 1.3 beta"),
        near_miss("STOPAFT", kStop + " (c) 1998", "text after", kStop + " (c) 1998"),
        near_miss("STOPSPC", "Velkorand GAME.CON\tfile.", "spacing", "Velkorand GAME.CON\\x09file."),
        // Each reason in its place among the others; a longer number is
        // another version, not text after; a quote shortened to the line.
        file("NEARMIX", std::string() + "Velkorand Version 1.45\r\n" +
                            "Velkorand  Version 1.3\r\n" + " Velkorand Version 1.4;\r\n" +
                            "Velkorand\tVersion 1.4 \r\n" + "xVelkorand  version 1.4\r\n" +
                            kVersion + "\r\n", 1,
             "game.con:1: near miss (version 1.45): \"Velkorand Version 1.45\"\n"
             "game.con:2: near miss (spacing, version 1.3): \"Velkorand  Version 1.3\"\n"
             "game.con:3: near miss (blank before, text after): \" " + kVersion + ";\"\n"
             "game.con:4: near miss (spacing, blank after): \"Velkorand\\x09Version 1.4 \"\n"
             "game.con:5: near miss (letter case, spacing, text before): \"xVelkor...sion 1.4\"\n"
             "game.con:6: the version line (byte 122): version 1.4 (status 1)\n"),
        // Usage errors end with 0; -- ends the options.
        usage_error("USAGE", "a b"),
        usage_error("OPTION", "-x"),
        usage_error("DASHTWO", "-- a b"),
        {{"DASHDASH", kVersion + "\n", "-x", "-- -x", 1},
         "-x:1: the version line (byte 0): version 1.4 (status 1)\n", false},
        {{"DASHONLY", kVersion + "\n", "game.con", "--", 1},
         "game.con:1: the version line (byte 0): version 1.4 (status 1)\n", false},
        // Case names that are not device names themselves: DOS and Windows
        // take CON.TXT for CON.
        device("DEVNUL", "NUL", kDos | kWindows),
        device("DEVCON", "CON", kDos | kWindows),
        device("DEVAUX", "AUX", kDos),
    };
    return cases;
}

}  // namespace

// A function-local static: the table is built on the first call and every caller then shares the
// same vector.
const std::vector<WhyCase> &why_cases()
{
    static const std::vector<WhyCase> cases = make_cases();
    return cases;
}

// Defined with external linkage through the header's extern declaration, so the usage_error cases
// and the wide-argument test compare against the same text.
const char kWhyUsage[] = "usage: vpwhy [--] [FILE]";

// Puts a CR before every LF and keeps every other byte. For example, "a\nb\n" becomes
// "a\r\nb\r\n". A CR already in the text stays, so CR LF would become CR CR LF; the reports here
// hold LF alone.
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

// Splits at any whitespace through stream extraction, with no quote handling. An empty or
// all-blank string gives no words.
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
    // Any system name other than "dos" is taken as Windows.
    unsigned here = system == "dos" ? kDos : kWindows;
    std::vector<WhyCase> cases;
    // Keeps only the cases whose systems mask has this system's bit. For example, DEVAUX carries
    // kDos alone, so it never runs under Windows.
    for (const WhyCase &c : why_cases()) {
        if (c.systems & here)
            cases.push_back(c);
    }
    std::vector<EndToEndCase> files;
    std::vector<EmulatedCase> runs;
    for (const WhyCase &c : cases) {
        files.push_back(c.file);
        // Each run is named after its case and runs in the case's own directory. The arguments
        // follow the program after a single blank, and nothing is added when there are none.
        runs.push_back({c.file.name, c.file.name,
                        program + (c.file.arguments.empty() ? "" : " " + c.file.arguments)});
    }
    std::string root = make_temp_dir("vpwhy-" + system);
    lay_out_cases(root, files);
    EmulatedRun run = run_emulated(system, root, programs, runs, 300);
    // A runner status of 77 skips the test. The directory is removed first, because GTEST_SKIP
    // returns from this function.
    if (run.runner_status == 77) {
        remove_dir(root);
        GTEST_SKIP() << run.messages;
    }
    EXPECT_EQ(run.runner_status, 0) << run.messages;
    for (const WhyCase &c : cases) {
        auto found = run.levels.find(c.file.name);
        // A case with no recorded exit level fails by itself, and the remaining cases are still
        // checked.
        if (found == run.levels.end()) {
            ADD_FAILURE() << c.file.name << " was not run";
            continue;
        }
        EXPECT_EQ(found->second, c.file.status) << c.file.name;
        EXPECT_EQ(run.output(c.file.name), with_crlf(c.report)) << c.file.name;
        // Standard error is compared only under Windows; under DOS it is not kept apart from the
        // output.
        if (here == kWindows) {
            EXPECT_EQ(run.errors(c.file.name), with_crlf(c.errors)) << c.file.name;
        }
    }
    // The directory is kept after any failure, so its files and outputs can be examined.
    if (!testing::Test::HasFailure())
        remove_dir(root);
}
