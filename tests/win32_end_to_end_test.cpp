// verprobe.exe under wine: one cmd batch file runs it in a directory per
// case of the shared table and records IF ERRORLEVEL into a results file.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>

#include "case_directories.h"
#include "end_to_end_cases.h"

namespace {

// Runs RUN.CMD in root with cmd under wine. The prefix is the build
// tree's own: made on the first run (several seconds), reused after.
int run_wine_cmd(const std::string &root)
{
    std::string command = "cd '" + root + "' && WINEPREFIX='" WINEPREFIX
                          "' WINEDEBUG=-all timeout 300 " WINE
                          " cmd /c RUN.CMD > wine.log 2>&1";
    return system(command.c_str());
}

TEST(Win32Binary, EveryEndToEndCaseUnderWineCmd)
{
    const std::vector<EndToEndCase> &cases = end_to_end_cases();
    std::string root = make_temp_dir("verprobe-win32");
    write_file(root + "/verprobe.exe", read_file(VERPROBE_EXE));
    lay_out_cases(root, cases);
    // %~dp0 is the batch file's own directory, with its trailing backslash.
    write_file(root + "/check14.cmd", read_file(CHECK14_CMD));
    write_file(root + "/RUN.CMD",
               batch_file(cases, "%~dp0", "%~dp0verprobe.exe") +
                   "SET PATH=%~dp0;%PATH%\r\n"
                   "CD %~dp0C\\CRLF\r\nCALL %~dp0check14.cmd >> %~dp0CHECK14.TXT\r\n"
                   "CD %~dp0C\\STOPFRST\r\nCALL %~dp0check14.cmd >> %~dp0CHECK14.TXT\r\n");
    DirectorySnapshot before = snapshot(root + "/C");

    ASSERT_EQ(run_wine_cmd(root), 0) << "wine failed or timed out; see wine.log";
    expect_results(root, cases);
    EXPECT_EQ(snapshot(root + "/C"), before) << "a case directory changed";
    EXPECT_EQ(read_file(root + "/CHECK14.TXT"),
              "game.con declares version 1.4.\r\ngame.con is not version 1.4.\r\n");

    if (!HasFailure()) {  // a failed run's directory is kept for a look
        remove_dir(root);
    }
}

}  // namespace
