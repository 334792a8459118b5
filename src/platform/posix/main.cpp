// verprobe: exits 1 when ./game.con declares version 1.4, 0 otherwise.
// Takes no arguments and writes nothing.
#include "../../version_probe.h"

int main()
{
    return verprobe::run_version_probe();
}
