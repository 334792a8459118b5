// vpwhy's system calls for in-process tests, over the scripted platform:
// the lines collected in strings, the open failures told from the script.
#ifndef VERPROBE_TESTS_FAKE_WHY_SYSTEM_H
#define VERPROBE_TESTS_FAKE_WHY_SYSTEM_H

#include <stddef.h>

#include <string>

namespace fake_why {

struct System {
    bool is_directory = false;  // the missing file is a directory
    std::string output;         // standard output, LF line ends
    std::string errors;         // standard error
    size_t calls_before = 0;    // the platform's calls when the error was forgotten
};

System &reset();
System &system();

// The words the fake gives for a failed read.
const char kReadError[] = "Input/output error";

}  // namespace fake_why

#endif
