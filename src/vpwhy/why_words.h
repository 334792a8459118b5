// A command line split into words, for the DOS and Windows programs (a
// POSIX program is handed its words).
#ifndef VERPROBE_WHY_WORDS_H
#define VERPROBE_WHY_WORDS_H

namespace verprobe {

// Splits line at blanks and tabs; a pair of double quotes keeps blanks in a
// word and is dropped. Copies the first room words, each with its zero,
// into text (capacity bytes) and points words[i] at them; a word that does
// not fit whole is nullptr, and once one has not fitted the words after it
// are not stored either. Every word is counted: gives their number, which
// may pass room.
int split_words(const char *line, char *text, unsigned capacity, const char **words, int room);

// line past its first word (a program's name, quoted or not).
const char *after_first_word(const char *line);

}  // namespace verprobe

#endif
