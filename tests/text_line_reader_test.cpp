// Line pieces: cut after a line feed, after capacity - 1 bytes, or where
// the data ends; a failed read drops the piece and stops the reader.
#include "text_line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "piece_check.h"
#include "reference_probe.h"
#include "test_support.h"
#include "version_probe.h"

using support::bytes;
using verprobe::kGameFile;
using verprobe::TextLineReader;

namespace {

const int16_t kCapacity = 256;

const uint8_t kFill = 0xAB;  // no test file holds this byte

// One next_piece call into a filled buffer with a guard byte after it. The
// piece's length is read off the fill: it ends after its line feed, or at
// the zero byte that the untouched fill follows (a NUL from the file is data).
std::string take_piece(TextLineReader *reader, bool *got, int16_t capacity = kCapacity)
{
    std::vector<uint8_t> buffer(capacity + 1, kFill);
    uint8_t *piece = verprobe::next_piece(reader, buffer.data(), capacity);
    EXPECT_EQ(buffer[capacity], kFill) << "wrote past the capacity";
    *got = piece != nullptr;
    if (piece == nullptr)
        return "";
    EXPECT_EQ(piece, buffer.data());
    size_t n = 0;
    while (n < static_cast<size_t>(capacity) && buffer[n] != '\n' &&
           !(buffer[n] == 0 && buffer[n + 1] == kFill))
        n++;
    if (buffer[n] == '\n')
        n++;
    EXPECT_EQ(buffer[n], 0) << "piece not followed by a zero byte";
    return std::string(buffer.begin(), buffer.begin() + n);
}

TextLineReader open_reader(const std::string &file)
{
    fake::reset().file = file;
    TextLineReader reader;
    EXPECT_EQ(verprobe::open(&reader, kGameFile), &reader);
    return reader;
}

std::vector<std::string> all_pieces(const std::string &file)
{
    TextLineReader reader = open_reader(file);
    std::vector<std::string> pieces;
    bool got;
    for (std::string p = take_piece(&reader, &got); got; p = take_piece(&reader, &got))
        pieces.push_back(p);
    EXPECT_EQ(verprobe::close(&reader), 0);
    EXPECT_EQ(fake::platform().closes, 1);
    EXPECT_EQ(fake::platform().blocks_held, 0);
    return pieces;
}

struct PieceCase {
    const char *what;
    std::string file;
    std::vector<std::string> pieces;
};

class LinePieces : public testing::TestWithParam<PieceCase> {};

TEST_P(LinePieces, CutAsExpected)
{
    EXPECT_EQ(all_pieces(GetParam().file), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinePieces,
    testing::Values(
        PieceCase{"empty file", "", {}},
        PieceCase{"254 bytes and LF: one full piece", bytes(254) + "\n",
                  {bytes(254) + "\n"}},
        PieceCase{"255 bytes and LF: the LF alone second", bytes(255) + "\n",
                  {bytes(255), "\n"}},
        PieceCase{"256 bytes and LF", bytes(256) + "\n", {bytes(255), "x\n"}},
        PieceCase{"300 bytes and LF", bytes(300) + "\n", {bytes(255), bytes(45) + "\n"}},
        PieceCase{"last line without LF", "a\nlast", {"a\n", "last"}},
        PieceCase{"CRLF lines arrive with LF only", "a\r\nb\r\n", {"a\n", "b\n"}},
        PieceCase{"empty lines", "\n\n", {"\n", "\n"}},
        PieceCase{"a line spanning refills", bytes(500) + "\n" + bytes(30, 'y') + "\n",
                  {bytes(255), bytes(245) + "\n", bytes(30, 'y') + "\n"}},
        PieceCase{"a piece across the 512-byte refill", bytes(505) + "\nspan-" + bytes(20) + "\n",
                  {bytes(255), bytes(250) + "\n", "span-" + bytes(20) + "\n"}},
        PieceCase{"Ctrl-Z mid-line ends the last piece", "ab\ncd\x1a" "ef\n",
                  {"ab\n", "cd"}},
        PieceCase{"NUL and 0xFF are data", std::string("a\0b\xff\n\xff", 6),
                  {std::string("a\0b\xff\n", 5), "\xff"}},
        // Where the 16-byte blocks of a piece begin and end.
        PieceCase{"LF as byte 16 of a block", bytes(15) + "\n" + bytes(3), {bytes(15) + "\n", bytes(3)}},
        PieceCase{"LF as byte 17: one block whole, then one byte", bytes(16) + "\n" + bytes(3),
                  {bytes(16) + "\n", bytes(3)}},
        PieceCase{"LF at the last byte of the room after a refill", bytes(500) + "\n" + bytes(254) + "\n",
                  {bytes(255), bytes(245) + "\n", bytes(254) + "\n"}},
        PieceCase{"pieces in the last 16 bytes of the buffer",
                  bytes(499) + "\n" + "ab\ncdefghij\nklmnopq\n",
                  {bytes(255), bytes(244) + "\n", "ab\n", "cdefghij\n", "klmnopq\n"}}),
    support::case_name<testing::TestParamInfo<PieceCase>>);

TEST(LineReaderRefills, OneDecodedReadPer512BytesAndOneMoreEachCallAfterTheEnd)
{
    TextLineReader reader = open_reader(bytes(1100, 'a'));
    bool got;
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(take_piece(&reader, &got), bytes(255, 'a'));
    EXPECT_EQ(take_piece(&reader, &got), bytes(80, 'a'));
    // 512 + 512 + 76 bytes, then the read that finds the end.
    EXPECT_EQ(fake::platform().read_requests(),
              (std::vector<uint16_t>{512, 512, 512, 512}));
    for (int reads = 5; reads <= 6; reads++) {
        take_piece(&reader, &got);
        EXPECT_FALSE(got);
        EXPECT_EQ(fake::platform().reads(), reads);  // each call asks again
    }
    verprobe::close(&reader);
}

// A piece of exactly capacity - 1 bytes, no line feed among them, that the
// buffer ends with while the line goes on in the next chunk: it is whole
// without the next chunk, so it comes before that chunk is read (the piece
// after it asks for the read). Capacities from 2 to the buffer's size + 1.
TEST(LineReaderRefills, PieceFillingTheRoomAtTheBuffersEndReadsNoFurther)
{
    for (int16_t capacity : {2, 3, 17, 64, 128, 129, 200, 255, 256, 300, 512, 513}) {
        size_t room = static_cast<size_t>(capacity - 1);
        std::string head;  // lines up to where the room-filling piece starts
        if (room < verprobe::kReaderBufferSize)
            head = bytes(verprobe::kReaderBufferSize - room - 1) + "\n";
        std::string file = head + bytes(room + 40, 'y') + "\n" + "tail\n";
        std::vector<std::string> want = reference::pieces(reference::decoded(file), capacity);
        TextLineReader reader = open_reader(file);
        size_t taken = 0;  // decoded bytes handed out
        std::vector<uint8_t> buffer(capacity);
        for (const std::string &piece : want) {
            ASSERT_NE(verprobe::next_piece(&reader, buffer.data(), capacity), nullptr) << capacity;
            ASSERT_EQ(std::string(buffer.begin(), buffer.begin() + piece.size()), piece) << capacity;
            taken += piece.size();
            // No chunk is read before a piece needs its bytes.
            size_t chunks_needed = (taken + verprobe::kReaderBufferSize - 1) / verprobe::kReaderBufferSize;
            ASSERT_EQ(static_cast<size_t>(fake::platform().reads()), chunks_needed)
                << "capacity " << capacity << ", after " << taken << " bytes";
        }
        verprobe::close(&reader);
    }
}

TEST(LineReaderRefills, ShortDecodedReadsDoNotEndTheData)
{
    TextLineReader reader = open_reader("ab\r\ncd\r\nef\n");
    fake::platform().read_sizes = {3, 1, 2, 1, 100};
    bool got;
    EXPECT_EQ(take_piece(&reader, &got), "ab\n");
    EXPECT_EQ(take_piece(&reader, &got), "cd\n");
    EXPECT_EQ(take_piece(&reader, &got), "ef\n");
    take_piece(&reader, &got);
    EXPECT_FALSE(got);
    verprobe::close(&reader);
}

TEST(LineReaderCapacity, CapacityOneGivesAnEmptyPieceWithoutReading)
{
    TextLineReader reader = open_reader("abc\n");
    bool got;
    EXPECT_EQ(take_piece(&reader, &got, 1), "");
    EXPECT_TRUE(got);
    EXPECT_EQ(fake::platform().reads(), 0);
    EXPECT_EQ(take_piece(&reader, &got, 2), "a");  // capacity 2: one byte
    verprobe::close(&reader);
}

TEST(LineReaderFailure, FailureAfterPartOfAPieceDropsItAndReadsNoMore)
{
    TextLineReader reader = open_reader(bytes(520) + "\n");
    fake::platform().fail_read_at = 2;
    bool got;
    EXPECT_EQ(take_piece(&reader, &got), bytes(255));
    EXPECT_EQ(take_piece(&reader, &got), bytes(255));
    take_piece(&reader, &got);  // 2 bytes left in the buffer, then the failure
    EXPECT_FALSE(got);
    for (int i = 0; i < 3; i++) {
        take_piece(&reader, &got);
        EXPECT_FALSE(got);
    }
    EXPECT_EQ(fake::platform().reads(), 2);
    EXPECT_TRUE(reader.failed);
    EXPECT_EQ(reader.count, 0);
    // Capacity 1 reads nothing, yet a failed reader gives none.
    take_piece(&reader, &got, 1);
    EXPECT_FALSE(got);
    EXPECT_EQ(verprobe::close(&reader), 0);
    EXPECT_EQ(fake::platform().blocks_held, 0);
}

TEST(LineReaderFailure, FailureOnTheFirstRefillGivesNone)
{
    TextLineReader reader = open_reader(verprobe::kVersionLine);
    fake::platform().fail_read_at = 1;
    bool got;
    take_piece(&reader, &got);
    EXPECT_FALSE(got);
    verprobe::close(&reader);
}

TEST(LineReaderFailure, PiecesBeforeAFailureAreDeliveredWhole)
{
    TextLineReader reader = open_reader("one\ntwo\n" + bytes(600));
    fake::platform().fail_read_at = 2;
    bool got;
    EXPECT_EQ(take_piece(&reader, &got), "one\n");
    EXPECT_EQ(take_piece(&reader, &got), "two\n");
    EXPECT_EQ(take_piece(&reader, &got), bytes(255));
    take_piece(&reader, &got);  // 249 bytes left, then the failed refill
    EXPECT_FALSE(got);
    EXPECT_EQ(fake::platform().reads(), 2);
    verprobe::close(&reader);
}

TEST(LineReaderOpen, HeapRefusalClosesTheFileAgain)
{
    fake::reset().heap_refuses = true;
    TextLineReader reader;
    EXPECT_EQ(verprobe::open(&reader, kGameFile), nullptr);
    EXPECT_EQ(fake::platform().opens, 1);
    EXPECT_EQ(fake::platform().closes, 1);
    EXPECT_EQ(fake::platform().reads(), 0);
}

TEST(LineReaderOpen, MissingFileLeavesNothingOpen)
{
    fake::reset().file_exists = false;
    TextLineReader reader;
    EXPECT_EQ(verprobe::open(&reader, kGameFile), nullptr);
    EXPECT_EQ(fake::platform().calls.size(), 1u);  // the open alone
}

TEST(LineReaderOpen, OpenReadsNothingAndTakesOneBlock)
{
    TextLineReader reader = open_reader("");
    EXPECT_EQ(fake::platform().reads(), 0);
    EXPECT_EQ(fake::platform().blocks_held, 1);
    EXPECT_EQ(reader.buffer_size, verprobe::kReaderBufferSize);
    EXPECT_EQ(fake::platform().calls[1].requested, verprobe::kReaderBlockSize);
    fake::platform().close_fails = true;
    EXPECT_EQ(verprobe::close(&reader), -1);  // the reader is spent all the same
    EXPECT_EQ(reader.buffer_size, 0);
    EXPECT_EQ(fake::platform().blocks_held, 0);
}

// Long files of lines of every length, read in chunks of any size into piece
// buffers of any capacity: the pieces are the reference's for that
// capacity, each followed by its zero byte, no byte of the piece buffer
// past that zero changes unless the piece ends with its line feed, and none
// comes after the last (see read_and_compare_pieces, whose buffer has
// exactly the capacity, so that the sanitizers see any access past it).
TEST(LinePiecesProperty, VariedLinesAnyChunksAnyCapacity)
{
    std::mt19937 rng(20261214);
    for (int round = 0; round < 300; round++) {
        std::string file;
        while (file.size() < 1500 + rng() % 2000) {
            std::string line(rng() % 8 == 0 ? rng() % 600 : rng() % 60, 'x');
            for (char &c : line)
                c = rng() % 16 == 0 ? '\0' : static_cast<char>('a' + rng() % 26);
            file += line + (rng() % 2 ? "\r\n" : "\n");
        }
        int16_t capacity = static_cast<int16_t>(rng() % 3 ? 256 : 2 + rng() % 300);
        reference::Schedule schedule;
        for (int i = 0; i < 100; i++)
            schedule.caps.push_back(static_cast<uint16_t>(rng() % 2 ? 512 : 1 + rng() % 512));
        script(file, schedule);
        std::vector<std::string> expected = reference::pieces(reference::decoded(file), capacity);
        ASSERT_EQ(read_and_compare_pieces(expected, capacity), "")
            << "round " << round << ", capacity " << capacity;
        EXPECT_EQ(fake::platform().blocks_held, 0);
    }
}

}  // namespace
