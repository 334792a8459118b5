// The decision in-process, on the scripted platform: every file of the
// shared table, and every way the file system can fail the probe.
#include "version_probe.h"

#include <gtest/gtest.h>

#include <string>

#include "end_to_end_cases.h"
#include "fake_platform.h"
#include "test_support.h"

namespace {

const std::string &kVersionLine = support::kVersionCrLf;
const std::string &kStopLine = support::kStopCrLf;
// The version line's text alone, without its CR LF.
const uint16_t kVersionText = static_cast<uint16_t>(kVersionLine.size() - 2);

// Every run that opened the file closed it once and gave its block back.
void expect_cleaned_up()
{
    const fake::Platform &p = fake::platform();
    EXPECT_EQ(p.closes, p.opens);
    EXPECT_EQ(p.blocks_held, 0);
}

TEST(VersionProbe, EveryEndToEndFileGivesItsStatus)
{
    for (const EndToEndCase &c : end_to_end_cases()) {
        fake::Platform &p = fake::reset();
        p.file = c.bytes;
        p.file_exists = !c.stored_name.empty() && !c.stored_as_directory;
        EXPECT_EQ(verprobe::run_version_probe(), c.status) << c.name;
        EXPECT_EQ(p.opened_name, support::kGameFile);
        expect_cleaned_up();
    }
}

TEST(VersionProbe, ReadsNothingPastTheDecidingPiece)
{
    const std::string tail(5000, 'x');
    struct {
        std::string file;
        int status;
        int reads;
    } cases[] = {
        {kVersionLine + tail, 1, 1},
        {kStopLine + kVersionLine + tail, 0, 1},
        {std::string(600, '=') + "\r\n" + kVersionLine + tail, 1, 2},
    };
    for (const auto &c : cases) {
        fake::reset().file = c.file;
        EXPECT_EQ(verprobe::run_version_probe(), c.status);
        EXPECT_EQ(fake::platform().reads(), c.reads);
        expect_cleaned_up();
    }
}

// Pieces that differ from a marker in a single way: each byte changed in
// turn, one byte short, one byte more, the start of a longer line; each is
// followed by the other marker line, which must decide the run (a near
// version line before the stop line gives 0, a near stop line before the
// version line 1). The marker with no line feed, at the end of the data;
// and the marker behind a longer piece, whose bytes are still in the piece
// buffer past the zero.
TEST(VersionProbe, OnlyTheExactMarkerCounts)
{
    for (const std::string &marker : {kVersionLine, kStopLine}) {
        const bool version = marker == kVersionLine;
        const std::string &other = version ? kStopLine : kVersionLine;
        const std::string text = marker.substr(0, marker.size() - 2);  // no CR LF
        std::vector<std::string> near = {text.substr(0, text.size() - 1) + "\r\n",
                                         text + "4\r\n", text + std::string(300, '-') + "\r\n"};
        for (size_t i = 0; i < text.size(); i++) {
            std::string changed = text;
            changed[i] ^= 0x20;
            near.push_back(changed + "\r\n");
        }
        for (const std::string &piece : near) {
            fake::reset().file = piece + other;
            EXPECT_EQ(verprobe::run_version_probe(), version ? 0 : 1) << piece;
        }
        fake::reset().file = "x\r\n" + text;
        EXPECT_EQ(verprobe::run_version_probe(), 0);
        fake::reset().file = text + " and more\r\n" + marker + kVersionLine;
        EXPECT_EQ(verprobe::run_version_probe(), version ? 1 : 0);
    }
}

TEST(VersionProbeFailure, MissingFileGivesZeroAndClosesNothing)
{
    fake::reset().file_exists = false;
    EXPECT_EQ(verprobe::run_version_probe(), 0);
    EXPECT_EQ(fake::platform().calls.size(), 1u);
    EXPECT_EQ(fake::platform().closes, 0);
}

TEST(VersionProbeFailure, HeapRefusalGivesZeroWithTheFileClosedAgain)
{
    fake::Platform &p = fake::reset();
    p.file = kVersionLine;
    p.heap_refuses = true;
    EXPECT_EQ(verprobe::run_version_probe(), 0);
    EXPECT_EQ(p.reads(), 0);
    EXPECT_EQ(p.closes, 1);
}

TEST(VersionProbeFailure, ReadFailureEndsTheScanWithZero)
{
    struct {
        const char *what;
        std::string file;
        std::vector<uint16_t> read_sizes;
        int fail_read_at;
        int status;
        int reads;
    } cases[] = {
        {"first read", kVersionLine, {}, 1, 0, 1},
        {"after some lines", std::string(600, '=') + "\r\n" + kVersionLine, {}, 2, 0, 2},
        {"before the LF of the version line", kVersionLine, {kVersionText}, 2, 0, 2},
        {"look-ahead lost: LF comes with the next chunk", kVersionLine,
         {static_cast<uint16_t>(kVersionText + 1)}, 2, 1, 3},
        {"after the deciding piece", kVersionLine + std::string(600, 'x'), {}, 2, 1, 1},
    };
    for (const auto &c : cases) {
        fake::Platform &p = fake::reset();
        p.file = c.file;
        p.read_sizes = c.read_sizes;
        p.fail_read_at = c.fail_read_at;
        EXPECT_EQ(verprobe::run_version_probe(), c.status) << c.what;
        EXPECT_EQ(p.reads(), c.reads) << c.what;
        expect_cleaned_up();
    }
}

TEST(VersionProbeFailure, FailedCloseLeavesTheStatusAsDecided)
{
    for (const std::string &file : {kVersionLine, kStopLine}) {
        fake::Platform &p = fake::reset();
        p.file = file;
        p.close_fails = true;
        EXPECT_EQ(verprobe::run_version_probe(), file == kVersionLine ? 1 : 0);
        EXPECT_EQ(p.closes, 1);
        EXPECT_EQ(p.blocks_held, 0);
    }
}

}  // namespace
