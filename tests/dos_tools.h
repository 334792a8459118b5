// The tools the DOS tests use: DOSBox run headless (a configuration and a
// HOME of its own in the run's directory, under a time limit), and the
// binutils that look into the .COM's ELF image.
#ifndef VERPROBE_TESTS_DOS_TOOLS_H
#define VERPROBE_TESTS_DOS_TOOLS_H

#include <initializer_list>
#include <string>

// Runs the batch file named batch in root, mounted as C:, then leaves
// DOSBox; its log goes to root/dosbox.log. 0 when DOSBox ended by itself
// within timeout_seconds.
int run_dosbox(const std::string &dosbox, const std::string &root,
               const std::string &batch, int timeout_seconds);

// The main of a test program whose tools may be missing: runs its tests
// when every tool is found (program_on_path); otherwise prints why and gives
// 77, which CTest counts as skipped.
int run_tests_with_tools(int argc, char **argv, std::initializer_list<const char *> tools,
                         const char *needs);

// What a shell command printed on its standard output.
std::string command_output(const std::string &command);

// The value of a symbol of an ELF image, as nm prints it; -1 if absent.
long elf_symbol(const std::string &nm, const std::string &elf, const std::string &name);

#endif
