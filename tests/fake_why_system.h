// vpwhy's system calls for in-process tests, over the scripted platform:
// the lines collected in strings, the platform's record of a failure told
// in the fake's own words.
#ifndef VERPROBE_TESTS_FAKE_WHY_SYSTEM_H
#define VERPROBE_TESTS_FAKE_WHY_SYSTEM_H

#include <string>

namespace fake_why {

struct System {
    std::string output;  // standard output, LF line ends
    std::string errors;  // standard error
};

System &reset();
System &system();

// The words the fake gives for a failed read (fake::kReadErrorCode), for an
// entry that is not a file, and for any other refused open ("error N").
const char kReadError[] = "Input/output error";
const char kNotAFile[] = "a device";

}  // namespace fake_why

#endif
