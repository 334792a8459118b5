// The decoded read: carriage returns dropped, the first Ctrl-Z final,
// whatever the sizes of the requests and of the raw chunks.
#include "text_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "byte_scan.h"
#include "fake_platform.h"
#include "reference_probe.h"
#include "test_support.h"
#include "version_probe.h"

using support::bytes;
using support::repeat;
using verprobe::DosTextHandle;
using verprobe::kGameFile;

namespace {

const int kEnd = 0;
const int kFail = -1;

// One call's outcome: the bytes delivered, or 0 (end) / -1 (failure).
struct Delivery {
    std::string bytes;
    int result;
};

// The buffer has count bytes and the decoding's slack, then a guard byte.
Delivery read_once(DosTextHandle *text, uint16_t count)
{
    size_t room = count + verprobe::kScanSlack;
    std::vector<uint8_t> buffer(room + 1, 0xAB);
    int16_t n = verprobe::read_decoded(text, buffer.data(), count);
    EXPECT_EQ(buffer[room], 0xAB) << "wrote past the requested count and the slack";
    if (n <= 0)
        return Delivery{"", n};
    EXPECT_LE(n, count);
    return Delivery{std::string(buffer.begin(), buffer.begin() + n), n};
}

DosTextHandle open_text(const std::string &file)
{
    fake::reset().file = file;
    DosTextHandle text;
    EXPECT_EQ(verprobe::open_for_reading(&text, kGameFile), fake::kHandle);
    return text;
}

struct DecodeCase {
    const char *what;
    std::string file;
    uint16_t count;
    std::vector<Delivery> deliveries;  // successive calls, the last repeated
};

class DecodedRead : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodedRead, DeliversTheCallsInOrder)
{
    const DecodeCase &c = GetParam();
    DosTextHandle text = open_text(c.file);
    for (const Delivery &want : c.deliveries) {
        Delivery got = read_once(&text, c.count);
        EXPECT_EQ(got.bytes, want.bytes);
        EXPECT_EQ(got.result, want.result);
    }
    // The last outcome is final: ask twice more.
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(read_once(&text, c.count).result, c.deliveries.back().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedRead,
    testing::Values(
        DecodeCase{"two CRLF lines in one call",
                   "one\r\ntwo\r\n", 512, {{"one\ntwo\n", 8}, {"", kEnd}}},
        DecodeCase{"a lone CR vanishes", "a\rb", 512, {{"ab", 2}, {"", kEnd}}},
        DecodeCase{"CR CR LF is one LF", "a\r\r\nb", 512, {{"a\nb", 3}, {"", kEnd}}},
        DecodeCase{"CR CR LF with the first CR ending a chunk", "abc\r\r\nx", 4,
                   {{"abc", 3}, {"\nx", 2}, {"", kEnd}}},
        DecodeCase{"count 1, CR LF", "\r\n", 1, {{"\n", 1}, {"", kEnd}}},
        DecodeCase{"LF as the look-ahead byte", "abc\r\nx", 4,
                   {{"abc\n", 4}, {"x", 1}, {"", kEnd}}},
        DecodeCase{"CR as the look-ahead byte", "abc\r\rx", 4,
                   {{"abc", 3}, {"x", 1}, {"", kEnd}}},
        DecodeCase{"Ctrl-Z as the look-ahead byte", "abc\r\x1ax", 4,
                   {{"abc", 3}, {"", kEnd}}},
        DecodeCase{"a CR that is the file's last byte", "abc\r", 4,
                   {{"abc", 3}, {"", kEnd}}},
        DecodeCase{"CRs only", std::string(700, '\r'), 512, {{"", kEnd}}},
        DecodeCase{"Ctrl-Z mid-chunk", "ab\x1a" "cd\r\nef", 512,
                   {{"ab", 2}, {"", kEnd}}},
        DecodeCase{"Ctrl-Z first", "\x1a" + support::kVersionCrLf, 512, {{"", kEnd}}},
        DecodeCase{"Ctrl-Z opening a later chunk", "abcd\r\nef\x1a" "gh", 4,
                   {{"abcd", 4}, {"\nef", 3}, {"", kEnd}}},
        DecodeCase{"empty file", "", 512, {{"", kEnd}}},
        DecodeCase{"every other byte passes", std::string("\0\n\xff\x1b\x0c", 5),
                   512, {{std::string("\0\n\xff\x1b\x0c", 5), 5}, {"", kEnd}}},
        // Where the 16-byte blocks of a chunk begin and end.
        DecodeCase{"CR as byte 15 of a block", bytes(15, 'a') + "\r" + bytes(20, 'b'), 512,
                   {{bytes(15, 'a') + bytes(20, 'b'), 35}, {"", kEnd}}},
        DecodeCase{"CR as byte 16 of a block", bytes(16, 'a') + "\r" + bytes(20, 'b'), 512,
                   {{bytes(16, 'a') + bytes(20, 'b'), 36}, {"", kEnd}}},
        DecodeCase{"CRs as bytes 1, 2 and 16 of a block", "\r\r" + bytes(13, 'a') + "\r" + bytes(20, 'b'),
                   512, {{bytes(13, 'a') + bytes(20, 'b'), 33}, {"", kEnd}}},
        DecodeCase{"a CR in every block", repeat("\r" + bytes(15, 'a'), 5) + "\r\n", 512,
                   {{bytes(75, 'a') + "\n", 76}, {"", kEnd}}},
        DecodeCase{"Ctrl-Z in the first block after a CR-only block",
                   bytes(16, '\r') + "ab\x1a" "cd" + bytes(20, 'e'), 512, {{"ab", 2}, {"", kEnd}}},
        DecodeCase{"Ctrl-Z as byte 16 after a CR moved the data",
                   "x\r" + bytes(29, 'y') + "\x1a" + bytes(20, 'z'), 512,
                   {{"x" + bytes(29, 'y'), 30}, {"", kEnd}}},
        DecodeCase{"Ctrl-Z in the bytes after the last whole block",
                   bytes(32, 'a') + "\rb\x1a" "c", 512, {{bytes(32, 'a') + "b", 33}, {"", kEnd}}},
        DecodeCase{"CR ending a chunk of two whole blocks", bytes(31, 'a') + "\r\nb", 32,
                   {{bytes(31, 'a') + "\n", 32}, {"b", 1}, {"", kEnd}}}),
    support::case_name<testing::TestParamInfo<DecodeCase>>);

// Which raw reads are made matters as much as what is delivered.
TEST(DecodedReadCalls, LooksAheadOneByteOnlyAfterAChunkEndingInCR)
{
    DosTextHandle text = open_text("abc\r\nxyz\r\r\r\r\x1a" "tail");
    EXPECT_EQ(read_once(&text, 4).bytes, "abc\n");  // 4, then 1 for the LF
    EXPECT_EQ(read_once(&text, 4).bytes, "xyz");    // 4 ("xyz\r"), then 1 ("\r")
    EXPECT_EQ(read_once(&text, 4).result, kEnd);    // 4: "\r\r\x1at": Ctrl-Z
    EXPECT_EQ(read_once(&text, 4).result, kEnd);    // the mark: no read
    EXPECT_EQ(fake::platform().read_requests(),
              (std::vector<uint16_t>{4, 1, 4, 1, 4}));
}

TEST(DecodedReadCalls, ChunkOfCRsOnlyReadsOnWithinOneCall)
{
    DosTextHandle text = open_text("\r\r\r\r\r\rab");
    EXPECT_EQ(read_once(&text, 2).bytes, "ab");
    // "\r\r" + look-ahead "\r", "\r\r" + look-ahead "\r", then "ab".
    EXPECT_EQ(fake::platform().read_requests(),
              (std::vector<uint16_t>{2, 1, 2, 1, 2}));
}

TEST(DecodedReadCalls, PlainEndOfFileAsksTheSystemAgain)
{
    DosTextHandle text = open_text("ab");
    read_once(&text, 512);
    EXPECT_EQ(read_once(&text, 512).result, kEnd);
    EXPECT_EQ(read_once(&text, 512).result, kEnd);
    EXPECT_EQ(fake::platform().reads(), 3);
}

TEST(DecodedReadFailure, FailedChunkReadGivesMinusOneAndLeavesTheMarkClear)
{
    DosTextHandle text = open_text("abc");
    fake::platform().fail_read_at = 1;
    EXPECT_EQ(read_once(&text, 512).result, kFail);
    EXPECT_FALSE(text.data_ended);
    EXPECT_EQ(read_once(&text, 512).bytes, "abc");  // a later read may succeed
}

TEST(DecodedReadFailure, FailedChunkReadAfterCRsOnlyGivesMinusOne)
{
    DosTextHandle text = open_text("\r\r\r\rab");
    fake::platform().fail_read_at = 3;  // chunk "\r\r", look-ahead "\r", fail
    EXPECT_EQ(read_once(&text, 2).result, kFail);
}

TEST(DecodedReadFailure, FailedLookAheadAddsNothing)
{
    DosTextHandle text = open_text("abc\r\nx");
    fake::platform().fail_read_at = 2;  // the look-ahead read
    EXPECT_EQ(read_once(&text, 4).bytes, "abc");
    EXPECT_EQ(read_once(&text, 4).bytes, "\nx");  // the LF comes with the next chunk
}

TEST(DecodedReadFailure, FailedLookAheadAfterCRsOnlyReadsTheNextChunk)
{
    DosTextHandle text = open_text("\r\r\nab");
    fake::platform().fail_read_at = 2;
    EXPECT_EQ(read_once(&text, 2).bytes, "\na");
}

TEST(DosTextHandle, OpenFailureAndClose)
{
    fake::reset().file_exists = false;
    DosTextHandle text;
    EXPECT_EQ(verprobe::open_for_reading(&text, kGameFile), -1);
    EXPECT_EQ(fake::platform().opens, 0);

    text = open_text("x");
    EXPECT_EQ(fake::platform().opened_name, kGameFile);
    fake::platform().close_fails = true;
    EXPECT_EQ(verprobe::close(&text), -1);
    EXPECT_EQ(fake::platform().closes, 1);
}

// Any file, any request sizes, any raw chunk sizes: the concatenated
// deliveries are the reference's decoded text (the bytes before the first
// Ctrl-Z, less every CR).
TEST(DecodedReadProperty, RandomFilesAndChunkSizesDecodeLikeTheReference)
{
    std::mt19937 rng(20261212);
    const char alphabet[] = {'\r', '\r', '\n', '\x1a', 'a', '\0', '\xff'};
    for (int round = 0; round < 3000; round++) {
        std::string file(rng() % 40, 'x');
        for (char &c : file)
            c = rng() % 8 == 0 ? '\x1a' : alphabet[rng() % (sizeof alphabet)];
        if (rng() % 2)
            file.erase(std::remove(file.begin(), file.end(), '\x1a'), file.end());
        uint16_t count = static_cast<uint16_t>(1 + rng() % 6);
        DosTextHandle text = open_text(file);
        for (int i = 0; i < 60; i++)
            fake::platform().read_sizes.push_back(static_cast<uint16_t>(1 + rng() % 5));
        std::string got;
        Delivery d;
        while ((d = read_once(&text, count)).result > 0)
            got += d.bytes;
        ASSERT_EQ(d.result, kEnd);
        ASSERT_EQ(got, reference::decoded(file)) << "round " << round;
    }
}

// Whole chunks of any size up to 512 over long files, the 16-byte blocks
// taken at every offset. The buffer has exactly the bytes asked for and the
// decoding's slack, so the sanitizers see any access past it.
TEST(DecodedReadProperty, LongFilesInLargeChunksDecodeLikeTheReference)
{
    std::mt19937 rng(20261213);
    const char alphabet[] = {'\r', '\n', 'a', 'b', '\0', '\xff'};
    for (int round = 0; round < 400; round++) {
        std::string file(rng() % 3000, 'x');
        for (char &c : file)
            c = rng() % 4 == 0 ? alphabet[rng() % (sizeof alphabet)] : 'x';
        if (!file.empty() && rng() % 4 == 0)
            file[rng() % file.size()] = '\x1a';
        uint16_t count = static_cast<uint16_t>(rng() % 2 ? 512 : 1 + rng() % 512);
        DosTextHandle text = open_text(file);
        for (int i = 0; i < 200; i++)
            fake::platform().read_sizes.push_back(
                static_cast<uint16_t>(rng() % 2 ? 512 : 1 + rng() % 512));
        std::string got;
        int16_t n;
        do {
            std::unique_ptr<uint8_t[]> buffer(new uint8_t[count + verprobe::kScanSlack]);
            n = verprobe::read_decoded(&text, buffer.get(), count);
            ASSERT_LE(n, count);
            if (n > 0)
                got.append(reinterpret_cast<const char *>(buffer.get()), n);
        } while (n > 0);
        ASSERT_EQ(n, kEnd);
        ASSERT_EQ(got, reference::decoded(file)) << "round " << round;
    }
}

}  // namespace
