// verprobe.exe's entry. No C runtime: the program starts here and ends
// with ExitProcess; the status becomes the process's exit code, which is
// the errorlevel a batch file tests.
#include <windows.h>

#include "../../version_probe.h"

extern "C" void program_start()
{
    ExitProcess(verprobe::run_version_probe());
}
