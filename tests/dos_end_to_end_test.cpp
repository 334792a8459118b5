// VERPROBE.COM under DOSBox: one batch file runs it in a directory per case
// of the shared table and records IF ERRORLEVEL into a results file.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "end_to_end_cases.h"

namespace {

const char kDosboxConf[] =
    "[sdl]\noutput=surface\n"
    "[dosbox]\nmemsize=4\n"
    "[cpu]\ncore=dynamic\ncycles=fixed 200000\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\n";

// The shared table's names are the case directories: DOS needs them 8.3.
bool is_dos_directory_name(const std::string &name)
{
    if (name.empty() || name.size() > 8)
        return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Runs RUN.BAT in root, mounted as C:, in a headless DOSBox of its own.
int run_dosbox(const std::string &root)
{
    write_file(root + "/dosbox.conf", kDosboxConf);
    std::string command =
        "cd '" + root + "' && HOME='" + root + "' SDL_VIDEODRIVER=dummy "
        "SDL_AUDIODRIVER=dummy timeout 300 " DOSBOX " -noconsole -conf dosbox.conf "
        "-c 'mount c .' -c 'c:' -c 'call RUN.BAT' -c 'exit' > dosbox.log 2>&1";
    return system(command.c_str());
}

TEST(DosBinary, EveryEndToEndCaseUnderDosbox)
{
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    for (const EndToEndCase &c : cases)
        ASSERT_TRUE(is_dos_directory_name(c.name)) << c.name;

    std::string root = make_temp_dir("verprobe-dos");
    write_file(root + "/VERPROBE.COM", read_file(VERPROBE_COM));
    lay_out_cases(root, cases);
    // The sample batch file as users would run it, once each way.
    write_file(root + "/CHECK14.BAT", read_file(CHECK14_BAT));
    write_file(root + "/RUN.BAT",
               batch_file(cases, "\\", "\\VERPROBE.COM") +
                   "PATH C:\\;Z:\\\r\n"
                   "CD \\C\\CRLF\r\nZ:\\COMMAND.COM /C \\CHECK14.BAT >> \\CHECK14.TXT\r\n"
                   "CD \\C\\STOPFRST\r\nZ:\\COMMAND.COM /C \\CHECK14.BAT >> \\CHECK14.TXT\r\n");
    DirectorySnapshot before = snapshot(root + "/C");

    ASSERT_EQ(run_dosbox(root), 0) << "DOSBox failed or timed out; see dosbox.log";
    expect_results(root, cases);
    EXPECT_EQ(snapshot(root + "/C"), before) << "a case directory changed";
    EXPECT_EQ(read_file(root + "/CHECK14.TXT"),
              "GAME.CON declares version 1.4.\r\nGAME.CON is not version 1.4.\r\n");

    if (!HasFailure()) {  // a failed run's directory is kept for a look
        remove_dir(root);
    }
}

}  // namespace
