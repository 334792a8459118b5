// Whole files and the status the probe must give for each: one table for
// the in-process run and for every real binary (host, DOS, Windows).
#ifndef VERPROBE_TESTS_END_TO_END_CASES_H
#define VERPROBE_TESTS_END_TO_END_CASES_H

#include <string>
#include <vector>

struct EndToEndCase {
    std::string name;         // also the case's directory: 8.3, upper case
    std::string bytes;        // the file's contents
    std::string stored_name;  // the name it is stored under; "" for no file
    std::string arguments;    // the probe's command line ("" for none)
    int status;               // the exit status it must give
    bool stored_as_directory = false;  // a directory of that name: no file to open
};

const std::vector<EndToEndCase> &end_to_end_cases();

#endif
