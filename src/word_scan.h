// Bytes a machine word at a time: a word is loaded whole and tested for a
// byte value in a few arithmetic steps, so the loops over ordinary text take
// one turn per word instead of one per byte. Only the word's width differs
// between targets (the width of size_t).
#ifndef VERPROBE_WORD_SCAN_H
#define VERPROBE_WORD_SCAN_H

#include <stddef.h>
#include <stdint.h>

namespace verprobe {

typedef size_t Word;

const ptrdiff_t kWordSize = sizeof(Word);
// Words pay where they are wide; where they are not (the 16-bit DOS build,
// with its 4-byte words), the byte loops alone are as quick and smaller.
const bool kScanByWords = kWordSize >= 8;
const Word kLowBits = ~Word(0) / 0xFF;  // 0x01 in every byte
const Word kHighBits = kLowBits << 7;   // 0x80 in every byte

// Any alignment: the copies become single loads and stores.
inline Word load_word(const uint8_t *from)
{
    Word word;
    __builtin_memcpy(&word, from, sizeof word);
    return word;
}

inline void store_word(uint8_t *to, Word word)
{
    __builtin_memcpy(to, &word, sizeof word);
}

// True when some byte of word equals value: a byte of word ^ (value in
// every byte) is zero exactly there, and subtracting 1 from each byte
// borrows into the high bit of a zero byte before any other.
inline bool word_holds(Word word, uint8_t value)
{
    Word x = word ^ (kLowBits * value);
    return ((x - kLowBits) & ~x & kHighBits) != 0;
}

}  // namespace verprobe

#endif
