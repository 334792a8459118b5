#include "dos_tools.h"

#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <sstream>

#include "case_directories.h"

namespace {

const char kDosboxConf[] =
    "[sdl]\noutput=surface\n"
    "[dosbox]\nmemsize=4\n"
    "[cpu]\ncore=dynamic\ncycles=fixed 200000\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\n";

}  // namespace

int run_dosbox(const std::string &dosbox, const std::string &root,
               const std::string &batch, int timeout_seconds)
{
    write_file(root + "/dosbox.conf", kDosboxConf);
    std::string command =
        "cd '" + root + "' && HOME='" + root + "' SDL_VIDEODRIVER=dummy "
        "SDL_AUDIODRIVER=dummy timeout " + std::to_string(timeout_seconds) + " '" +
        dosbox + "' -noconsole -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'call " +
        batch + "' -c 'exit' > dosbox.log 2>&1";
    return system(command.c_str());
}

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
    return RUN_ALL_TESTS();
}

std::string command_output(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    pclose(pipe);
    return output;
}

long elf_symbol(const std::string &nm, const std::string &elf, const std::string &name)
{
    // nm -P: "<name> <type> <value in hex> [<size>]" a line.
    std::istringstream lines(command_output("'" + nm + "' -P '" + elf + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string symbol, type, value;
        if (words >> symbol >> type >> value && symbol == name)
            return strtol(value.c_str(), nullptr, 16);
    }
    return -1;
}
