// What the DOS tests' launchers (HOLERUN.COM, CRITRUN.COM) share: running
// a program (int 21h 4Bh), its errorlevel, their command line, and the one
// report line each prints. Built into 16-bit .COMs only.
#ifndef VERPROBE_TESTS_DOS_LAUNCHER_H
#define VERPROBE_TESTS_DOS_LAUNCHER_H

#include <stddef.h>
#include <stdint.h>

// Each launcher's entry, called by tests/launcher_start.S; gives its
// errorlevel.
extern "C" uint8_t launcher_main();

namespace launcher {

// Runs program (an ASCIIZ path) with an empty command line and a copy of
// the launcher's environment: 0 once it has ended, else DOS's error code.
uint16_t run_program(const char *program);
// 4Dh: the errorlevel of the program that last ended.
uint8_t child_errorlevel();
uint16_t code_segment();

// The next blank-separated word of the command line (PSP 80h), copied into
// word as ASCIIZ; false when there is none left.
bool next_argument(char *word, size_t size);

// The report line: built piece by piece, then written with CR LF.
void put(const char *text);
void put_number(uint32_t value, uint32_t base = 10, int min_digits = 1);
void put_field(const char *name, uint32_t value, uint32_t base = 10, int min_digits = 1);
uint8_t finish_line(uint8_t status);
// " SETUP <what>" ends the line: the launcher could not set up its run.
uint8_t setup_failed(const char *what);

}  // namespace launcher

#endif
