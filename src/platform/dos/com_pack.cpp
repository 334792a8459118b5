// com_pack: packs a .COM image for the unpacking stub of unpack.S. A host
// tool of the DOS sub-build.
//
//   com_pack IMAGE STREAM CONSTANTS
//
// STREAM: the packed image. CONSTANTS: what the stub needs to know of it,
// as assembler lines: image_size, and stream_top, where the stream must
// end (counted from 100h, as the image) so that the decoder, which writes
// the image from 100h upwards, never overwrites a byte it has still to
// read. The stream is a sequence of tokens; bits are read from bytes of
// their own, highest first, and the literal bytes lie between them where
// the decoder needs them:
//   literals:   gamma(n), n bytes; then a bit: 0 a match at the last
//               offset, 1 a match at a new offset
//   last offset: gamma(n), n bytes copied; then a bit: 0 literals, 1 new
//   new offset: gamma(high + 1), 7 bits low, offset = high * 128 + low + 1;
//               gamma(n - 1), n bytes copied; then a bit: 0 literals, 1 new
// gamma(v), v >= 1: for each bit of v after its leading 1, a 1 and that
// bit; then a 0. The stream starts with literals; the last offset starts
// at 1; it ends when the image is whole (the stub knows its size).
// Before packing, each call with a 32-bit displacement (66h E8h, what
// g++ -m16 emits for every call) has it turned into its target's address:
// calls to one routine then repeat the same bytes. The stub turns them back.
// The parse is the cheapest in bits (a dynamic program over positions and
// offsets), so the image comes out as small as this format allows.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

int gamma_bits(uint32_t value)
{
    int bits = 1;
    while (value > 1) {
        value >>= 1;
        bits += 2;
    }
    return bits;
}

// An offset's bits below its Elias-gamma part.
const int kLowBits = 7;

int offset_bits(uint32_t offset)
{
    return gamma_bits(((offset - 1) >> kLowBits) + 1) + kLowBits;
}

enum Kind : uint8_t { kStart, kLiterals, kLastOffset, kNewOffset };

// One way to reach a position; shared by later ways, freed when none
// refers to it.
struct Node {
    int64_t cost;
    uint32_t position;
    uint32_t offset;  // the last offset after this token
    Kind kind;
    int32_t previous;
    uint32_t references;
};

struct Pool {
    std::vector<Node> nodes;
    std::vector<int32_t> free_list;

    int32_t make(int64_t cost, uint32_t position, uint32_t offset, Kind kind, int32_t previous)
    {
        int32_t index;
        if (free_list.empty()) {
            index = static_cast<int32_t>(nodes.size());
            nodes.push_back({});
        } else {
            index = free_list.back();
            free_list.pop_back();
        }
        nodes[index] = {cost, position, offset, kind, previous, 0};
        if (previous >= 0)
            nodes[previous].references++;
        return index;
    }
    void hold(int32_t index)
    {
        if (index >= 0)
            nodes[index].references++;
    }
    void release(int32_t index)
    {
        while (index >= 0 && --nodes[index].references == 0) {
            free_list.push_back(index);
            index = nodes[index].previous;
        }
    }
    // Points slot at index, holding it and releasing the old one.
    void assign(int32_t *slot, int32_t index)
    {
        hold(index);
        release(*slot);
        *slot = index;
    }
};

struct BitWriter {
    std::vector<uint8_t> out;
    size_t bit_byte = 0;
    int bits_left = 0;

    void bit(int value)
    {
        if (bits_left == 0) {
            bit_byte = out.size();
            out.push_back(0);
            bits_left = 8;
        }
        bits_left--;
        if (value)
            out[bit_byte] |= static_cast<uint8_t>(1 << bits_left);
    }
    void gamma(uint32_t value)
    {
        int top = 31;
        while (!(value >> top))
            top--;
        for (int i = top - 1; i >= 0; i--) {
            bit(1);
            bit((value >> i) & 1);
        }
        bit(0);
    }
    void byte(uint8_t value) { out.push_back(value); }
};

std::vector<uint8_t> pack(const std::vector<uint8_t> &data)
{
    const uint32_t size = static_cast<uint32_t>(data.size());
    Pool pool;
    std::vector<int32_t> best(size + 1, -1);       // the cheapest way to each position
    std::vector<int32_t> last_match(size + 1, -1);  // per offset: the latest match ending
    std::vector<int32_t> last_literals(size + 1, -1);
    std::vector<uint32_t> match_length(size + 1, 0);
    // The start: no bit precedes the first literals.
    last_match[1] = pool.make(-1, 0, 1, kStart, -1);
    pool.hold(last_match[1]);
    best[0] = last_match[1];
    pool.hold(best[0]);
    std::vector<int64_t> length_cost;  // per length: the cheapest new match's cost but its offset
    std::vector<uint32_t> length_choice;
    for (uint32_t i = 1; i <= size; i++) {
        length_cost.assign(2, INT64_MAX);
        length_choice.assign(2, 0);
        for (uint32_t offset = 1; offset <= i; offset++) {
            bool same = offset < i && data[i - 1] == data[i - 1 - offset];
            if (!same) {
                match_length[offset] = 0;
                int32_t from = last_match[offset];
                if (from < 0)
                    continue;
                uint32_t n = i - pool.nodes[from].position;
                int64_t cost = pool.nodes[from].cost + 1 + gamma_bits(n) + 8 * n;
                int32_t node = pool.make(cost, i, offset, kLiterals, from);
                pool.assign(&last_literals[offset], node);
                if (best[i] < 0 || cost < pool.nodes[best[i]].cost)
                    pool.assign(&best[i], node);
                continue;
            }
            match_length[offset]++;
            int64_t cheapest = INT64_MAX;
            int32_t chosen = -1;
            int32_t literals = last_literals[offset];
            if (literals >= 0) {
                uint32_t n = i - pool.nodes[literals].position;
                if (n <= match_length[offset]) {
                    cheapest = pool.nodes[literals].cost + 1 + gamma_bits(n);
                    chosen = pool.make(cheapest, i, offset, kLastOffset, literals);
                }
            }
            uint32_t longest = match_length[offset];
            if (longest >= 2) {
                while (length_cost.size() <= longest) {
                    uint32_t n = static_cast<uint32_t>(length_cost.size());
                    int64_t cost = INT64_MAX;
                    uint32_t choice = 0;
                    if (n < i && best[i - n] >= 0) {  // never from the start
                        cost = pool.nodes[best[i - n]].cost + 1 + gamma_bits(n - 1);
                        choice = n;
                    }
                    if (length_cost.back() <= cost) {
                        cost = length_cost.back();
                        choice = length_choice.back();
                    }
                    length_cost.push_back(cost);
                    length_choice.push_back(choice);
                }
                if (length_choice[longest] != 0) {
                    int64_t cost = length_cost[longest] + offset_bits(offset);
                    if (cost < cheapest) {
                        if (chosen >= 0) {
                            pool.hold(chosen);
                            pool.release(chosen);
                        }
                        cheapest = cost;
                        chosen = pool.make(cost, i, offset, kNewOffset,
                                           best[i - length_choice[longest]]);
                    }
                }
            }
            if (chosen < 0)
                continue;
            pool.assign(&last_match[offset], chosen);
            if (best[i] < 0 || cheapest < pool.nodes[best[i]].cost)
                pool.assign(&best[i], chosen);
        }
        if (best[i] < 0) {
            std::fprintf(stderr, "com_pack: no parse reaches byte %u\n", i);
            return {};
        }
    }
    std::vector<int32_t> chain;
    for (int32_t node = best[size]; pool.nodes[node].kind != kStart;
         node = pool.nodes[node].previous)
        chain.push_back(node);
    BitWriter writer;
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node &node = pool.nodes[*it];
        const Node &previous = pool.nodes[node.previous];
        uint32_t n = node.position - previous.position;
        if (!first)
            writer.bit(node.kind == kNewOffset ? 1 : 0);
        first = false;
        if (node.kind == kNewOffset) {
            uint32_t offset = node.offset - 1;
            writer.gamma((offset >> kLowBits) + 1);
            for (int k = kLowBits - 1; k >= 0; k--)
                writer.bit((offset >> k) & 1);
            writer.gamma(n - 1);
        } else {
            writer.gamma(n);
            if (node.kind == kLiterals) {
                for (uint32_t k = previous.position; k < node.position; k++)
                    writer.byte(data[k]);
            }
        }
    }
    return writer.out;
}

// Turns the calls' displacements into their targets (to_targets) or back,
// the image loaded at 100h. Both ways find the same calls: a call's own
// bytes are passed over, and only they change.
void convert_calls(std::vector<uint8_t> *image, bool to_targets)
{
    std::vector<uint8_t> &bytes = *image;
    for (size_t i = 0; i + 6 <= bytes.size(); i++) {
        if (bytes[i] != 0x66 || bytes[i + 1] != 0xE8)
            continue;
        uint32_t value = 0;
        for (int k = 3; k >= 0; k--)
            value = value << 8 | bytes[i + 2 + k];
        uint32_t next = static_cast<uint32_t>(0x100 + i + 6);
        value = to_targets ? value + next : value - next;
        for (int k = 0; k < 4; k++)
            bytes[i + 2 + k] = static_cast<uint8_t>(value >> (8 * k));
        i += 5;
    }
}

// The decoder, to check every packed image before it is written. *top: the
// least end of the stream, counted from where the image starts, that
// keeps each write below the bytes still to be read.
std::vector<uint8_t> unpack(const std::vector<uint8_t> &in, size_t size, size_t *top)
{
    std::vector<uint8_t> out;
    size_t at = 0;
    *top = size;
    auto put = [&](uint8_t value) {
        size_t unread = in.size() - at;
        if (unread > 0 && out.size() + unread + 1 > *top)
            *top = out.size() + unread + 1;
        out.push_back(value);
    };
    int bit_value = 0, bits_left = 0;
    auto byte = [&]() { return at < in.size() ? in[at++] : 0; };
    auto bit = [&]() {
        if (bits_left == 0) {
            bit_value = byte();
            bits_left = 8;
        }
        bits_left--;
        return (bit_value >> bits_left) & 1;
    };
    auto gamma = [&]() {
        uint32_t value = 1;
        while (bit() && value < 0x10000)
            value = value * 2 + bit();
        return value;
    };
    auto copy = [&](uint32_t offset, uint32_t n) {
        for (; n > 0 && out.size() < size; n--) {
            if (offset > out.size())
                return false;
            put(out[out.size() - offset]);
        }
        return true;
    };
    uint32_t offset = 1;
    Kind next = kLiterals;
    while (out.size() < size) {
        bool copied = true;
        if (next == kLiterals) {
            for (uint32_t n = gamma(); n > 0 && out.size() < size; n--)
                put(byte());
        } else if (next == kLastOffset) {
            copied = copy(offset, gamma());
        } else {
            offset = gamma() - 1;
            for (int k = 0; k < kLowBits; k++)
                offset = offset * 2 + bit();
            offset++;
            copied = copy(offset, gamma() + 1);
        }
        if (!copied)
            return {};
        if (out.size() >= size)
            break;
        next = bit() ? kNewOffset : next == kLiterals ? kLastOffset : kLiterals;
    }
    return out;
}

}  // namespace

static bool write_file(const char *path, const void *bytes, size_t size)
{
    std::FILE *out = std::fopen(path, "wb");
    if (out && std::fwrite(bytes, 1, size, out) == size && std::fclose(out) == 0)
        return true;
    std::perror(path);
    return false;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: com_pack IMAGE STREAM CONSTANTS\n");
        return 2;
    }
    std::FILE *in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> image;
    for (int c; (c = std::fgetc(in)) != EOF;)
        image.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    if (image.empty()) {
        std::fprintf(stderr, "com_pack: %s is empty\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> converted = image;
    convert_calls(&converted, true);
    std::vector<uint8_t> packed = pack(converted);
    size_t top = 0;
    std::vector<uint8_t> unpacked = unpack(packed, image.size(), &top);
    convert_calls(&unpacked, false);
    if (packed.empty() || unpacked != image) {
        std::fprintf(stderr, "com_pack: %s does not unpack to itself\n", argv[1]);
        return 1;
    }
    // The stub before the stream is under 256 bytes: the stream moves up.
    if (top < packed.size() + 256)
        top = packed.size() + 256;
    if (image.size() > 0xF000 || top > 0xF000) {
        std::fprintf(stderr, "com_pack: %s is too large for a .COM\n", argv[1]);
        return 1;
    }
    char constants[80];
    int length = std::snprintf(constants, sizeof constants,
                               ".set image_size, %zu\n.set stream_top, %zu\n", image.size(), top);
    return write_file(argv[2], packed.data(), packed.size()) &&
                   write_file(argv[3], constants, static_cast<size_t>(length))
               ? 0
               : 1;
}
