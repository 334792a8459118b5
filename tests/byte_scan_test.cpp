// The scanning module's operations held against plain loops, on whichever
// path this build takes (16-byte blocks, words or bytes): values at every
// offset of a 64-byte group, runs of them at block and group edges, copies
// whose rooms are too small for a whole-block copy. Buffers have exactly
// the bytes an operation may touch, so the sanitizers see any access past
// them. Then the risks that the layers' preconditions once carried.
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "text_handle.h"
#include "text_line_reader.h"

namespace {

const uint8_t kLineFeed = '\n';
const uint8_t kCarriageReturn = '\r';

// count bytes, mostly 'a' to 'z', with `value` at the offsets given.
std::vector<uint8_t> bytes_with(size_t count, uint8_t value, const std::vector<size_t> &at)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>('a' + i % 26);
    for (size_t i : at)
        bytes[i] = value;
    return bytes;
}

// Offsets that matter to blocks and groups: both ends of each 16-byte block
// of a 64-byte group, and either side of the group's end.
const size_t kEdges[] = {0, 1, 14, 15, 16, 17, 31, 32, 33, 47, 48, 62, 63, 64, 65};

TEST(ByteScanFind, FirstValueAtEveryOffsetAndNone)
{
    for (size_t count : {0, 1, 15, 16, 17, 63, 64, 65, 130, 512}) {
        std::vector<uint8_t> none = bytes_with(count, 0, {});
        EXPECT_EQ(verprobe::find_byte(none.data(), count, '\n'), count) << count;
        for (size_t at = 0; at < count; at++) {
            std::vector<uint8_t> bytes = bytes_with(count, '\n', {at});
            if (at + 3 < count)
                bytes[at + 3] = '\n';  // a later one changes nothing
            EXPECT_EQ(verprobe::find_byte(bytes.data(), count, '\n'), at) << count << " " << at;
        }
    }
}

const uint8_t kCtrlZ = 0x1A;

// The model: the bytes before the first Ctrl-Z, less every CR.
std::vector<uint8_t> decoded(const std::vector<uint8_t> &bytes, bool *stopped)
{
    std::vector<uint8_t> kept;
    *stopped = false;
    for (uint8_t b : bytes) {
        if (b == kCtrlZ) {
            *stopped = true;
            break;
        }
        if (b != kCarriageReturn)
            kept.push_back(b);
    }
    return kept;
}

// drop_until in a heap block of exactly the bytes and kScanSlack more, so
// that the sanitizers see any touch past it; then in a larger block, whose
// bytes past those must stay as they were. What the block held past the
// bytes (CRs and Ctrl-Z) must never count as data.
void expect_dropped(const std::vector<uint8_t> &bytes, const std::string &what)
{
    const size_t kGuard = 64;
    bool want_stopped;
    std::vector<uint8_t> want = decoded(bytes, &want_stopped);
    for (size_t guard : {size_t(0), kGuard}) {
        size_t size = bytes.size() + verprobe::kScanSlack + guard;
        std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
        for (size_t i = 0; i < size; i++)
            block[i] = i % 2 ? kCtrlZ : kCarriageReturn;
        std::copy(bytes.begin(), bytes.end(), block.get());
        bool stopped = !want_stopped;
        size_t n = verprobe::drop_until(block.get(), bytes.size(), kCarriageReturn, kCtrlZ, &stopped);
        ASSERT_EQ(n, want.size()) << what;
        EXPECT_EQ(std::vector<uint8_t>(block.get(), block.get() + n), want) << what;
        EXPECT_EQ(stopped, want_stopped) << what;
        for (size_t i = size - guard; i < size; i++)
            ASSERT_EQ(block[i], i % 2 ? kCtrlZ : kCarriageReturn)
                << what << ": byte " << i - bytes.size() << " past the data changed";
    }
}

TEST(ByteScanDrop, OneValueAtEveryOffsetOfAGroup)
{
    for (size_t count : {1, 16, 17, 31, 32, 33, 64, 65, 127, 128, 129, 511, 512}) {
        for (size_t at = 0; at < count && at < 140; at++) {
            std::string where = std::to_string(count) + " bytes, at " + std::to_string(at);
            expect_dropped(bytes_with(count, kCarriageReturn, {at}), where + " a CR");
            expect_dropped(bytes_with(count, kCtrlZ, {at}), where + " a Ctrl-Z");
        }
        expect_dropped(bytes_with(count, 0, {}), std::to_string(count) + " bytes, none");
    }
}

TEST(ByteScanDrop, PairsAndRunsAtBlockAndGroupEdges)
{
    for (size_t a : kEdges) {
        for (size_t b : kEdges) {
            if (b <= a)
                continue;
            expect_dropped(bytes_with(100, kCarriageReturn, {a, b}),
                           "CRs at " + std::to_string(a) + " and " + std::to_string(b));
            expect_dropped(bytes_with(100, kCarriageReturn, {a, a + 1, b, b + 1}),
                           "CR pairs at " + std::to_string(a) + " and " + std::to_string(b));
        }
    }
    std::vector<uint8_t> all(512, kCarriageReturn);
    expect_dropped(all, "nothing but CRs");
    expect_dropped({}, "no bytes");
}

// A Ctrl-Z inside a 32-byte pair with CRs before and after it, at every
// offset, in the first pair and in a later one, past a long run without CRs
// (the bytes before the first CR are passed over 128 at a time).
TEST(ByteScanDrop, CtrlZAmongCRsOfItsPair)
{
    for (size_t start : {0, 32, 96, 256, 448}) {
        for (size_t z = 1; z < 31; z++) {
            for (size_t before : {size_t(0), z / 2, z - 1}) {
                std::vector<uint8_t> bytes = bytes_with(512, kCarriageReturn,
                                                        {start + before, start + z + 1, start + 31});
                bytes[start + z] = kCtrlZ;
                if (start >= 256)
                    bytes[start + 40] = kCtrlZ;  // a later one changes nothing
                expect_dropped(bytes, "pair at " + std::to_string(start) + ", Ctrl-Z at " +
                                          std::to_string(z) + ", CR at " + std::to_string(before));
            }
        }
    }
}

TEST(ByteScanDrop, RandomChunks)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 3000; round++) {
        std::vector<uint8_t> bytes(rng() % 513);
        unsigned density = 2 + rng() % 40;  // from most bytes to a few
        bool ctrl_z = rng() % 4 == 0;
        for (uint8_t &b : bytes) {
            b = static_cast<uint8_t>(rng());
            if (rng() % density == 0)
                b = ctrl_z && rng() % 8 == 0 ? kCtrlZ : kCarriageReturn;
            else if (b == kCtrlZ && !ctrl_z)
                b = 'z';
        }
        expect_dropped(bytes, "round " + std::to_string(round));
    }
}

// Line feeds at the offsets given in a 512-byte buffer of which the first
// count bytes are data: line_feed_end against a plain search, from every
// offset of the data to limits `room` bytes on (or the data's end), told
// each time how many line feeds lie before.
void look_up_line_ends(size_t count, const std::vector<size_t> &feeds, size_t room)
{
    std::vector<uint8_t> buffer = bytes_with(verprobe::kNotedBytes, kLineFeed, feeds);
    for (size_t i = count; i < buffer.size(); i++)
        buffer[i] = kLineFeed;  // past the data: never a line end
    verprobe::LineFeeds noted;
    verprobe::note_line_feeds(&noted, buffer.data(), count);
    std::vector<size_t> next_feed(count + 1, count);  // at or after each offset
    for (size_t i = count; i-- > 0;)
        next_feed[i] = buffer[i] == kLineFeed ? i : next_feed[i + 1];
    size_t passed = 0;  // line feeds before `from`
    for (size_t from = 0; from < count; passed += buffer[from++] == kLineFeed) {
        size_t limit = std::min(count, from + room);
        size_t want = next_feed[from] < limit ? next_feed[from] + 1 : 0;
        size_t end = verprobe::line_feed_end(&noted, buffer.data(), from, limit, passed);
        ASSERT_EQ(end, want) << "count " << count << ", room " << room << ", from " << from;
    }
}

TEST(ByteScanLineFeeds, EveryOffsetOfAGroupAndEveryRoom)
{
    for (size_t count : {1, 63, 64, 65, 100, 503, 512}) {
        for (size_t at = 0; at < count && at < 140; at++) {
            look_up_line_ends(count, {at}, 255);
            look_up_line_ends(count, {at, at + 1 < count ? at + 1 : at}, 255);
        }
        for (size_t room : {1, 2, 15, 16, 17, 64, 127, 128, 129, 255}) {
            look_up_line_ends(count, {0, 5, 63, 64, 65, 127, 128, 200, 255, 256, 300, 511}, room);
            look_up_line_ends(count, {}, room);
        }
    }
}

TEST(ByteScanLineFeeds, ManyInAGroupAndEveryByteOne)
{
    std::vector<size_t> every;
    for (size_t i = 0; i < verprobe::kNotedBytes; i++)
        every.push_back(i);
    look_up_line_ends(512, every, 255);
    look_up_line_ends(300, every, 2);
    look_up_line_ends(512, {64, 65, 66, 67, 68, 69, 70, 127}, 255);  // more than two in a group
}

// copy_with_slack into a piece buffer of exactly to_room bytes from a
// source of exactly count + kScanSlack bytes: the count bytes arrive,
// nothing outside either buffer is touched. With no slack, nothing past
// count changes either.
void copy_case(size_t count, size_t to_room)
{
    std::vector<uint8_t> from = bytes_with(count + verprobe::kScanSlack, 0, {});
    std::vector<uint8_t> to(to_room, 0xAB);
    verprobe::copy_with_slack(to.data(), from.data(), count, to_room);
    ASSERT_EQ(std::vector<uint8_t>(to.begin(), to.begin() + count),
              std::vector<uint8_t>(from.begin(), from.begin() + count))
        << count << " " << to_room;
    std::vector<uint8_t> exact(count + 1, 0xAB);
    verprobe::copy_bytes(exact.data(), from.data(), count);
    EXPECT_EQ(exact[count], 0xAB) << "copy_bytes wrote past " << count;
    verprobe::copy_with_slack(exact.data(), from.data(), count, 0);
    EXPECT_EQ(exact[count], 0xAB) << "a copy with no slack wrote past " << count;
}

TEST(ByteScanCopy, EveryCountWithRoomsBelowAndAboveAWholeBlockCopy)
{
    for (size_t count = 0; count <= 260; count++) {
        for (size_t extra : {0, 1, 15, 16, 63, 64, 127, 128, 129, 200})
            copy_case(count, count + extra);
    }
}

TEST(ByteScanSame, EqualAndOneByteApartAtEveryOffset)
{
    for (size_t count = 0; count <= 40; count++) {
        std::vector<uint8_t> a = bytes_with(count, 0, {});
        std::vector<uint8_t> b = a;
        EXPECT_TRUE(verprobe::same_bytes(a.data(), b.data(), count)) << count;
        for (size_t at = 0; at < count; at++) {
            b[at] ^= 0x20;
            EXPECT_FALSE(verprobe::same_bytes(a.data(), b.data(), count)) << count << " " << at;
            b[at] ^= 0x20;
        }
    }
}

// --- Preconditions that are now impossible -------------------------------

TEST(MendedPreconditions, ReaderCloseAfterAFailedOpenTouchesNothing)
{
    for (bool missing : {true, false}) {
        fake::Platform &p = fake::reset();
        p.file_exists = !missing;
        p.heap_refuses = true;
        verprobe::TextLineReader reader;
        ASSERT_EQ(verprobe::open(&reader, "game.con"), nullptr);
        size_t calls = p.calls.size();
        EXPECT_EQ(verprobe::close(&reader), -1) << "nothing was left open";
        EXPECT_EQ(p.calls.size(), calls) << "close reached the system";
        EXPECT_EQ(p.blocks_held, 0);
    }
}

TEST(MendedPreconditions, HandleCloseWhenNotOpenGivesMinusOneWithoutASystemCall)
{
    fake::Platform &p = fake::reset();
    p.file_exists = false;
    verprobe::DosTextHandle text;
    EXPECT_EQ(verprobe::open_for_reading(&text, "game.con"), -1);
    EXPECT_EQ(verprobe::close(&text), -1);
    fake::reset().file = "x";
    ASSERT_EQ(verprobe::open_for_reading(&text, "game.con"), fake::kHandle);
    EXPECT_EQ(verprobe::close(&text), 0);
    EXPECT_EQ(verprobe::close(&text), -1);  // closed already
    EXPECT_EQ(fake::platform().closes, 1);
}

TEST(MendedPreconditions, CapacityBelowOneReadsNothing)
{
    fake::reset().file = "abc\n";
    verprobe::TextLineReader reader;
    ASSERT_EQ(verprobe::open(&reader, "game.con"), &reader);
    uint8_t piece[1] = {0xAB};
    for (int16_t capacity : {0, -1, -32768})
        EXPECT_EQ(verprobe::next_piece(&reader, piece, capacity), nullptr);
    EXPECT_EQ(piece[0], 0xAB);
    EXPECT_EQ(fake::platform().reads(), 0);
    verprobe::close(&reader);
}

// The look-ahead byte after a chunk's last CR is decoded by the same rules
// as the chunk: a LF or another byte joins the chunk's bytes, a CR is
// dropped, a Ctrl-Z ends the data.
TEST(MendedPreconditions, LookAheadByteDecodedByTheChunksRules)
{
    struct Case {
        char ahead;
        std::string bytes;
        bool data_ended;
    };
    const Case cases[] = {
        {'\n', "ab\n", false}, {'c', "abc", false}, {'\r', "ab", false}, {'\x1a', "ab", true}};
    for (const Case &c : cases) {
        fake::Platform &p = fake::reset();
        p.file = std::string("ab\r") + c.ahead + "z";
        p.read_sizes = {3, 1};
        verprobe::DosTextHandle text;
        ASSERT_EQ(verprobe::open_for_reading(&text, "game.con"), fake::kHandle);
        uint8_t buffer[3 + verprobe::kScanSlack];
        int16_t n = verprobe::read_decoded(&text, buffer, 3);
        ASSERT_GE(n, 0);
        EXPECT_EQ(std::string(buffer, buffer + n), c.bytes) << int(c.ahead);
        EXPECT_EQ(text.data_ended, c.data_ended) << int(c.ahead);
        EXPECT_EQ(p.read_requests(), (std::vector<uint16_t>{3, 1}));
        verprobe::close(&text);
    }
}

// The data ends at the first Ctrl-Z of the chunk wherever it lies among
// CRs, and bytes left over past the chunk (Ctrl-Z bytes here) play no part.
TEST(MendedPreconditions, CtrlZSearchBoundedByTheChunk)
{
    for (size_t at : kEdges) {
        std::string file;
        for (size_t i = 0; i < 70; i++)
            file += i % 3 == 0 ? '\r' : static_cast<char>('a' + i % 26);
        if (at < file.size())
            file[at] = '\x1a';
        fake::reset().file = file;
        verprobe::DosTextHandle text;
        ASSERT_EQ(verprobe::open_for_reading(&text, "game.con"), fake::kHandle);
        std::vector<uint8_t> buffer(512 + verprobe::kScanSlack, 0x1A);
        int16_t n = verprobe::read_decoded(&text, buffer.data(), 512);
        std::string want;
        for (size_t i = 0; i < file.size() && file[i] != '\x1a'; i++) {
            if (file[i] != '\r')
                want += file[i];
        }
        ASSERT_EQ(n, static_cast<int16_t>(want.size())) << at;
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + n), want) << at;
        EXPECT_TRUE(text.data_ended) << at;
        verprobe::close(&text);
    }
}

}  // namespace
