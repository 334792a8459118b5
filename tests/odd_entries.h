// Entries that are no regular file: a FIFO, a socket, links to devices, a
// directory, links that lead nowhere. Whatever the name, the programs must
// never open them (a FIFO blocks, a device can act or never end) and the
// probe gives 0. One table for the tests of the real programs and, through
// the make_odd_entry tool, for the scripts.
#ifndef VERPROBE_TESTS_ODD_ENTRIES_H
#define VERPROBE_TESTS_ODD_ENTRIES_H

#include <string>
#include <vector>

struct OddEntry {
    const char *kind;  // one word, as the scripts name it
    const char *what;  // for messages
    // What vpwhy reports for it, a line each, after the name and ": ".
    std::vector<std::string> vpwhy_says;
};

const std::vector<OddEntry> &odd_entries();

// Makes an entry of the kind at path (a link's own helper entries beside
// it); false, with errno set, when it cannot, or for an unknown kind.
bool make_odd_entry(const std::string &kind, const std::string &path);

#endif
