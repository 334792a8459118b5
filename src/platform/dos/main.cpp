// VERPROBE.COM's entry, called by the start-up (start.S) once the CPU and
// the memory block have been checked: the status becomes the errorlevel.
#include "../../version_probe.h"

extern "C" uint8_t program_main()
{
    return verprobe::run_version_probe();
}
