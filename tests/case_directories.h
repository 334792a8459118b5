// Running the end-to-end table through a batch file: one directory per
// case, a batch file that runs the probe in each and records its
// errorlevel, and the results read back. Used for every binary that runs
// under another system's command interpreter (DOS, Windows).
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

// Writes each case's file into root/C/<name>/ and makes root/OUT/.
void lay_out_cases(const std::string &root, const std::vector<EndToEndCase> &cases);

// A batch file (CR LF lines) that, for each case, changes into its
// directory, runs program with the case's arguments, its output appended
// to OUT\<name>.TXT, and appends "<name> <errorlevel>" to RESULTS.TXT,
// then appends "DONE". root is how the batch names the top directory
// ("\" under DOS); program is a command naming the probe. With
// errors_too, the probe's standard error goes to OUT\<name>.TXT as well
// (cmd has 2>&1; the DOS shell has no way to redirect it).
std::string batch_file(const std::vector<EndToEndCase> &cases,
                       const std::string &root, const std::string &program,
                       bool errors_too = false);

// What the batch recorded.
struct BatchResults {
    std::map<std::string, int> statuses;  // by case name
    bool done = false;                     // the batch ran to its end
};
BatchResults read_results(const std::string &root);

// A directory laid out for one batch run of the whole table.
struct BatchRun {
    std::string root;
    DirectorySnapshot cases_before;  // root/C as it was before the run
};

// A new temporary directory holding the cases, copies of the given files
// (name in the directory -> path of the source) and the batch file.
BatchRun prepare_batch_run(const std::string &prefix,
                           const std::vector<EndToEndCase> &cases,
                           const std::map<std::string, std::string> &files,
                           const std::string &batch_name,
                           const std::string &batch_text);

// Checks what the batch left against the table: it ran to its end, every
// case gave its status, the probe wrote nothing to its output, the case
// directories are unchanged, and SAMPLE.TXT holds sample_output. The
// directory is removed when all held, and kept for a look otherwise.
void check_batch_run(const BatchRun &run, const std::vector<EndToEndCase> &cases,
                     const std::string &sample_output);

// A new empty directory under the system's temporary directory ("" and a
// test failure when none can be made).
std::string make_temp_dir(const std::string &prefix);
// Removes dir and all below it, links as links; a failure is a test failure.
void remove_dir(const std::string &dir);

// True when program is an executable path, or a name found on the PATH.
bool program_on_path(const std::string &program);

// Reads a whole file; "" when it does not exist.
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);

#endif
