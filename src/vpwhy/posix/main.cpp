// vpwhy: tells why verprobe gives a file the status it gives.
// Usage: vpwhy [FILE]; FILE is game.con when none is named.
#include "../why_report.h"

int main(int argc, char **argv)
{
    return verprobe::vpwhy_main(argc - 1, argv + 1, false);
}
