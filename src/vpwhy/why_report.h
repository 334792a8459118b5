// vpwhy: tells a person why the probe gives a file the status it gives.
// The status comes from the probe's own reader and compare; the report
// from a second, raw reading of the file once the status is decided.
#ifndef VERPROBE_WHY_REPORT_H
#define VERPROBE_WHY_REPORT_H

#include <stdint.h>

namespace verprobe {

const uint8_t kUsageError = 2;

// The whole program, given its command line's words (the program's own
// name not among them): the report on standard output and the probe's
// status, the usage and 0 for --help (also for /? where slash_help is
// set), the usage on standard error and kUsageError for more than one word.
uint8_t vpwhy_main(int word_count, const char *const *words, bool slash_help);

// Reports on name and gives the probe's status for it.
uint8_t explain_status(const char *name);

}  // namespace verprobe

#endif
