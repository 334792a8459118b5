// What the DOS tests' launchers (HOLERUN.COM, CRITRUN.COM, UPPERRUN.COM)
// share: running a program (int 21h 4Bh), its errorlevel, interrupt
// vectors, their command line, and the one report line each prints. Built
// into 16-bit .COMs only.
#ifndef VERPROBE_TESTS_DOS_LAUNCHER_H
#define VERPROBE_TESTS_DOS_LAUNCHER_H

#include <stddef.h>
#include <stdint.h>

// Each launcher's entry, called by tests/launcher_start.S; gives its
// errorlevel.
extern "C" uint8_t launcher_main();

namespace launcher {

// Runs program (an ASCIIZ path) with the command line tail (ASCIIZ, its
// leading blank included, at most 126 bytes kept) and a copy of the
// launcher's environment: 0 once it has ended, else DOS's error code.
uint16_t run_program(const char *program, const char *tail = "");
// 4Dh: the errorlevel of the program that last ended.
uint8_t child_errorlevel();
uint16_t code_segment();

// 35h and 25h: an interrupt vector, its segment in the high half.
uint32_t get_vector(uint8_t number);
void set_vector(uint8_t number, uint32_t address);
// The far address of a routine of the launcher's own.
uint32_t own_address(void (*code)());

// The next blank-separated word of the command line (PSP 80h), copied into
// word as ASCIIZ; false when there is none left.
bool next_argument(char *word, size_t size);
// What follows the words taken so far, as it stands (its leading blank
// kept), copied into text as ASCIIZ.
void rest_of_command_line(char *text, size_t size);

// The report line: built piece by piece, then written with CR LF.
void put(const char *text);
void put_number(uint32_t value, uint32_t base = 10, int min_digits = 1);
void put_field(const char *name, uint32_t value, uint32_t base = 10, int min_digits = 1);
uint8_t finish_line(uint8_t status);
// " SETUP <what>" ends the line: the launcher could not set up its run.
uint8_t setup_failed(const char *what);

}  // namespace launcher

#endif
