// What the DOS checks with a main of their own share: skipping when a tool
// is missing, and the binutils that look into the .COM's ELF image. DOSBox
// itself is run by scripts/batch-run (see case_directories.h).
#ifndef VERPROBE_TESTS_DOS_TOOLS_H
#define VERPROBE_TESTS_DOS_TOOLS_H

#include <initializer_list>
#include <string>

// The main of a test program whose tools may be missing, run whole as one
// CTest test: runs its tests when every tool is found (program_on_path),
// else prints why and gives 77, which CTest counts as skipped. Of the tests
// run, any failure gives 1; else any skipped (DOSBox missing) gives 77; else
// 0. So a failure is never counted as a skip.
int run_tests_with_tools(int argc, char **argv, std::initializer_list<const char *> tools,
                         const char *needs);

// The value of a symbol of an ELF image, as nm prints it; -1 if absent.
long elf_symbol(const std::string &nm, const std::string &elf, const std::string &name);

#endif
