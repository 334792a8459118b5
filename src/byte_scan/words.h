// The scanning operations (byte_scan.h) a machine word at a time, for
// 64-bit targets without the 16-byte blocks.
#ifndef VERPROBE_BYTE_SCAN_WORDS_H
#define VERPROBE_BYTE_SCAN_WORDS_H

namespace verprobe {

typedef size_t Word;
const size_t kWordSize = sizeof(Word);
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

inline size_t find_byte(const uint8_t *bytes, size_t count, uint8_t value)
{
    size_t i = 0;
    while (i + kWordSize <= count && !word_holds(load_word(bytes + i), value))
        i += kWordSize;
    while (i != count && bytes[i] != value)
        i++;
    return i;
}

// The bytes before the first value stay where they are; from there on a
// word that holds no value moves whole (stored at `out`, never ahead of
// where it was read), the others byte by byte.
inline size_t drop_byte(uint8_t *bytes, size_t count, uint8_t value)
{
    size_t from = find_byte(bytes, count, value);
    size_t out = from;
    while (from != count) {
        if (from + kWordSize <= count) {
            Word word = load_word(bytes + from);
            if (!word_holds(word, value)) {
                store_word(bytes + out, word);
                out += kWordSize;
                from += kWordSize;
                continue;
            }
        }
        uint8_t byte = bytes[from++];
        if (byte != value)
            bytes[out++] = byte;
    }
    return out;
}

inline void copy_bytes(uint8_t *to, const uint8_t *from, size_t count)
{
    size_t i = 0;
    for (; i + kWordSize <= count; i += kWordSize)
        store_word(to + i, load_word(from + i));
    for (; i != count; i++)
        to[i] = from[i];
}

}  // namespace verprobe

#include "searched.h"

#endif
