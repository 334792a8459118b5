// vpwhy's fixtures: one small file for each cause and near miss, and the
// exact report vpwhy must write for it (LF line ends; CR LF on DOS and
// Windows). One table for the in-process run and every real program.
#ifndef VERPROBE_TESTS_WHY_CASES_H
#define VERPROBE_TESTS_WHY_CASES_H

#include <map>
#include <string>
#include <vector>

#include "end_to_end_cases.h"

struct WhyCase {
    EndToEndCase file;   // the directory, the file, the arguments, the status
    std::string report;  // standard output
    bool slash_help;     // only where /? asks for help: DOS and Windows
};

const std::vector<WhyCase> &why_cases();

// The report as DOS and Windows write it.
std::string with_crlf(const std::string &text);

// The cases' words, split at blanks.
std::vector<std::string> words_of(const std::string &arguments);

// Runs program (a command naming vpwhy, e.g. "{top}VPWHY.COM") on every case
// under system ("dos", "windows") through scripts/batch-run, with the
// programs copied in, and checks that each gave its status and its report
// with CR LF. Skips the test when the emulator is missing. The directory is
// removed when all held.
void expect_why_reports_under_emulator(const std::string &system,
                                      const std::map<std::string, std::string> &programs,
                                      const std::string &program);

#endif
