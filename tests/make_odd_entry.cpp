// The odd entries' table for scripts. With no arguments, prints each kind
// on a line of its own; with KIND PATH, makes one at PATH.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "odd_entries.h"

int main(int argc, char **argv)
{
    if (argc == 1) {
        for (const OddEntry &entry : odd_entries())
            printf("%s\n", entry.kind);
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: make_odd_entry [KIND PATH]\n");
        return 2;
    }
    if (!make_odd_entry(argv[1], argv[2])) {
        fprintf(stderr, "make_odd_entry: cannot make %s %s: %s\n", argv[1], argv[2],
                strerror(errno));
        return 1;
    }
    return 0;
}
