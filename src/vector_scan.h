// Bytes sixteen at a time with SSE2, which every x86-64 processor has (so
// no check of the processor is needed): a block of 16 bytes is loaded whole,
// compared with a byte value in one step, and the outcome read as a 16-bit
// mask, bit i for byte i. VERPROBE_BLOCKS is 1 on x86-64, where the inner
// loops use blocks; elsewhere it is 0 and they use words (word_scan.h) or
// bytes. A build may set it to 0 to try the word loops on x86-64.
#ifndef VERPROBE_VECTOR_SCAN_H
#define VERPROBE_VECTOR_SCAN_H

#ifndef VERPROBE_BLOCKS
#if defined(__x86_64__) && defined(__SSE2__)
#define VERPROBE_BLOCKS 1
#else
#define VERPROBE_BLOCKS 0
#endif
#endif

#if VERPROBE_BLOCKS
#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

namespace verprobe {

typedef __m128i Block;
const ptrdiff_t kBlockSize = 16;

// Any alignment.
inline Block load_block(const uint8_t *from)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
}

inline void store_block(uint8_t *to, Block block)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to), block);
}

// value in every byte.
inline Block splat(uint8_t value)
{
    return _mm_set1_epi8(static_cast<char>(value));
}

// 0xFF in the bytes where a and b agree, 0 in the others.
inline Block equal_bytes(Block a, Block b)
{
    return _mm_cmpeq_epi8(a, b);
}

inline Block either(Block a, Block b)
{
    return _mm_or_si128(a, b);
}

// Bit i set where byte i of block has its top bit set (is 0xFF, after a
// comparison).
inline unsigned mask_of(Block block)
{
    return static_cast<unsigned>(_mm_movemask_epi8(block));
}

// Bit i set where byte i of block is value.
inline unsigned byte_mask(Block block, uint8_t value)
{
    return mask_of(equal_bytes(block, splat(value)));
}

// The index of the lowest bit set in mask, which is not 0.
inline unsigned lowest_bit(unsigned mask)
{
    return static_cast<unsigned>(__builtin_ctz(mask));
}

// Bytes 0 to n - 1 of first and the rest of second (n from 0 to 16): read
// off a row of 16 ones and 16 zeros at 16 - n, the selection needs no branch.
inline Block blend(Block first, Block second, unsigned n)
{
    static const uint8_t kOnesThenZeros[2 * kBlockSize] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Block from_first = load_block(kOnesThenZeros + kBlockSize - n);
    return _mm_or_si128(_mm_and_si128(from_first, first),
                        _mm_andnot_si128(from_first, second));
}

// The block less its byte at index (16: none): the bytes above it move
// down by one, and the top byte becomes 0.
inline Block drop_byte(Block block, unsigned index)
{
    return blend(block, _mm_srli_si128(block, 1), index);
}

}  // namespace verprobe

#endif  // VERPROBE_BLOCKS
#endif
