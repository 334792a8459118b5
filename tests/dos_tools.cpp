/*
 * Gives the DOS checks a main that skips when a tool is missing, and a lookup of one ELF symbol
 * through nm. Every tool is looked for before GoogleTest starts, so a missing one gives 77 with no
 * test run at all.
 */
#include "dos_tools.h"

#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <sstream>

#include "case_directories.h"

int run_tests_with_tools(int argc, char **argv, std::initializer_list<const char *> tools,
                         const char *needs)
{
    for (const char *tool : tools) {
        if (!program_on_path(tool)) {
            printf("skipped: %s not found; needs %s\n", tool[0] != '\0' ? tool : "a tool", needs);
            return 77;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0)
        return 1;
    const testing::UnitTest &tests = *testing::UnitTest::GetInstance();
    if (tests.skipped_test_count() > 0) {
        printf("skipped: %d of %d tests\n", tests.skipped_test_count(),
               tests.test_to_run_count());
        return 77;
    }
    return 0;
}

long elf_symbol(const std::string &nm, const std::string &elf, const std::string &name)
{
    // nm -P: "<name> <type> <value in hex> [<size>]" a line.
    std::istringstream lines(command_output("'" + nm + "' -P '" + elf + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string symbol, type, value;
        // The first line naming the symbol wins, and a line of fewer than three words is passed
        // over. The value reads as hex, so 0000012a gives 298.
        if (words >> symbol >> type >> value && symbol == name)
            return strtol(value.c_str(), nullptr, 16);
    }
    return -1;
}
