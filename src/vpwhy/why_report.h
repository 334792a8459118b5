// vpwhy: tells a person why the probe gives a file the status it gives.
// The status comes from the probe's own reader and compare; the report
// from a second, raw reading of the file once the status is decided.
#ifndef VERPROBE_WHY_REPORT_H
#define VERPROBE_WHY_REPORT_H

#include <stdint.h>

namespace verprobe {

// The whole program, given its command line's words (the program's own
// name not among them; a word the command line's split could not keep, too
// long for its buffer, is nullptr): the report on standard output and the
// probe's status; the usage and 0 for --help (also for /? where slash_help
// is set). "--" ends the options. A usage error (an unknown option, more
// than one FILE, a FILE too long to keep) writes the usage on standard
// error and gives 0: vpwhy has not found version 1.4, so a batch file that
// takes its status for the probe's never misreads it. Only 0 and 1 come
// back.
uint8_t vpwhy_main(int word_count, const char *const *words, bool slash_help);

// Reports on name and gives the probe's status for it.
uint8_t explain_status(const char *name);

}  // namespace verprobe

#endif
