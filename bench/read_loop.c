/* The read floor: only the 512-byte reads of game.con that the probe's
 * buffer allows, with no look at the bytes. */
#include <fcntl.h>
#include <unistd.h>

int main(void)
{
    char buffer[512];
    int fd = open("game.con", O_RDONLY);
    while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0)
        ;
    return 0;
}
