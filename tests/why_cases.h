// vpwhy's fixtures: one small file for each cause and near miss, and the
// exact report vpwhy must write for it (LF line ends; CR LF on DOS and
// Windows). One table for the in-process run and every real program.
#ifndef VERPROBE_TESTS_WHY_CASES_H
#define VERPROBE_TESTS_WHY_CASES_H

#include <map>
#include <string>
#include <vector>

#include "end_to_end_cases.h"

// The systems a case is run on, where it can be made there.
enum WhySystems : unsigned { kLinux = 1, kDos = 2, kWindows = 4, kEverySystem = 7 };

struct WhyCase {
    EndToEndCase file;   // the directory, the file, the arguments, the status
    std::string report;  // standard output
    bool slash_help;     // only where /? asks for help: DOS and Windows
    std::string errors = "";          // standard error (DOS cannot keep it apart)
    unsigned systems = kEverySystem;  // WhySystems: a device name only where it is one
};

// The usage line, as vpwhy writes it on standard error after a usage error.
extern const char kWhyUsage[];

const std::vector<WhyCase> &why_cases();

// The report as DOS and Windows write it.
std::string with_crlf(const std::string &text);

// The cases' words, split at blanks.
std::vector<std::string> words_of(const std::string &arguments);

// Runs program (a command naming vpwhy, e.g. "{top}VPWHY.COM") on every case
// made for system ("dos", "windows") through scripts/batch-run, with the
// programs copied in, and checks that each gave its status and its report
// with CR LF (and under cmd, what it wrote on standard error). Skips the test when the emulator is missing. The directory is
// removed when all held.
void expect_why_reports_under_emulator(const std::string &system,
                                      const std::map<std::string, std::string> &programs,
                                      const std::string &program);

#endif
