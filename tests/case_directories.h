// Case directories in temporary directories, what they hold, and running
// cases under another system's command interpreter (DOS, Windows) through
// scripts/batch-run.
#ifndef VERPROBE_TESTS_CASE_DIRECTORIES_H
#define VERPROBE_TESTS_CASE_DIRECTORIES_H

#include <map>
#include <string>
#include <vector>

#include "end_to_end_cases.h"

// Every entry below dir with its contents: a regular file's bytes, "<dir>"
// for a directory, and a description of a link, FIFO or socket (these are
// never opened).
using DirectorySnapshot = std::map<std::string, std::string>;
DirectorySnapshot snapshot(const std::string &dir);

// Writes each case's file into root/C/<name>/.
void lay_out_cases(const std::string &root, const std::vector<EndToEndCase> &cases);

// --- Runs under another system's command interpreter --------------------
// All go through scripts/batch-run, which sets up the emulator, writes the
// batch file and collects the errorlevels.

// One case: command runs in root/C/<directory>, its standard output kept as
// root/OUT/<name>.TXT (under cmd, its standard error as root/ERR/<name>.TXT).
// In command, {top} stands for root as the batch file names it.
struct EmulatedCase {
    std::string name;
    std::string directory;
    std::string command;
};

struct EmulatedRun {
    std::string root;
    int runner_status = -1;             // 0: ran to its end; 77: no emulator; else failed
    std::string messages;               // what the runner said on its standard error
    std::map<std::string, int> levels;  // each case's errorlevel, by name

    std::string output(const std::string &name) const;  // OUT/<name>.TXT
    std::string errors(const std::string &name) const;  // ERR/<name>.TXT
};

// Runs the cases, laid out in root, under system ("dos": DOSBox; "windows":
// wine's cmd) with the programs (name in root -> source path) copied in.
// Errorlevels are told apart from 0 to top_level under DOS. A tracer (a
// command and its options, such as strace's) runs the runner and the
// emulator under it.
EmulatedRun run_emulated(const std::string &system, const std::string &root,
                         const std::map<std::string, std::string> &programs,
                         const std::vector<EmulatedCase> &cases, int timeout_seconds,
                         int top_level = 2, const std::string &tracer = "");

// The whole end-to-end table under an emulator.
struct TableUnderEmulator {
    std::string system;                          // as for run_emulated
    std::map<std::string, std::string> programs;  // the probe and the sample batch file
    std::string probe;                           // the command naming the probe
    std::string sample;                          // the command running the sample batch file
    std::string sample_output[2];                // what it prints: not 1.4, 1.4
    std::string setup = "";  // lines the batch file runs first (CR LF), e.g. a PATH
    std::string root = "";   // a directory the caller has filled; "" for a new one
};

// Runs the probe in a directory per case of the table, and the sample batch
// file as users run it (the probe on the PATH) in CRLF (version 1.4) and in
// STOPFRST (not). Checks every case's errorlevel, that the probe wrote
// nothing (errors included, where they can be kept apart), that no case
// directory changed, and what the sample printed. Skips the test when the
// emulator is missing. The directory is removed when all held, and kept for
// a look otherwise.
void expect_table_under_emulator(const TableUnderEmulator &run);

// A new empty directory under the system's temporary directory ("" and a
// test failure when none can be made).
std::string make_temp_dir(const std::string &prefix);
// Removes dir and all below it, links as links; a failure is a test failure.
void remove_dir(const std::string &dir);

// True when program is an executable path, or a name found on the PATH.
bool program_on_path(const std::string &program);

// What a shell command printed on its standard output.
std::string command_output(const std::string &command);

// Reads a whole file; "" when it does not exist.
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);

#endif
