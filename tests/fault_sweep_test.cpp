// Every read failing in turn: each file is probed once cleanly, counting its
// system reads R, then once with read k failing for every k from 1 to R, and
// once with the heap refusing. The expected outcomes come from the
// whole-file reference, never from another run of the probe.
//
// Output is not checked at run time because none is possible: the probe's
// layers reach the system only through platform.h, which has no call that
// writes, and the scripted platform implements nothing else.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "end_to_end_cases.h"
#include "fake_platform.h"
#include "piece_check.h"
#include "reference_probe.h"
#include "test_support.h"
#include "version_probe.h"
#include "fake_why_system.h"
#include "vpwhy/why_report.h"

namespace {

using reference::Read;
using support::lines_with_split_line_ends;

const std::string &kVersion = support::kVersionCrLf;
const std::string &kStop = support::kStopCrLf;
const uint16_t kChunk = 512;

struct SweepFile {
    std::string name;
    std::string bytes;
    std::vector<uint16_t> caps;  // raw read sizes, as in reference::Schedule
};

// Raw reads cut to an uneven cycle of sizes, enough of them for the file.
std::vector<uint16_t> uneven_reads(size_t file_size)
{
    const uint16_t cycle[] = {1, 511, 2, 100, 512, 3, 255, 7};
    std::vector<uint16_t> caps;
    for (size_t i = 0; i <= file_size; i++)
        caps.push_back(cycle[i % 8]);
    return caps;
}

// Lines of every length from 0 to 140 bytes, some ending in a CR pair: the
// pieces end at every offset of a 64-byte group, on both sides of the
// reader's whole-block copy.
std::string lines_of_every_length()
{
    std::string text;
    for (size_t n = 0; n <= 140; n++)
        text += std::string(n, static_cast<char>('a' + n % 26)) + (n % 3 ? "\r\n" : "\r\r\n");
    return text;
}

std::vector<SweepFile> sweep_files()
{
    std::vector<SweepFile> files;
    for (const EndToEndCase &c : end_to_end_cases()) {
        if (c.stored_name.empty() || c.stored_as_directory)
            continue;
        files.push_back({c.name, c.bytes, {}});
        if (c.bytes.size() <= 2048)
            files.push_back({c.name + "/uneven", c.bytes, uneven_reads(c.bytes.size())});
    }
    const std::string larger[][2] = {
        {"split line ends", lines_with_split_line_ends(5) + kVersion},
        {"split line ends, stop", lines_with_split_line_ends(3) + kStop + kVersion},
        {"CR-only chunks", std::string(1100, '\r') + kVersion},
        {"Ctrl-Z as look-ahead", std::string(511, '=') + "\r\x1a" + kVersion},
        {"no line end at the end", lines_with_split_line_ends(3) + support::kVersionText},
        {"version after long lines", std::string(1530, '=') + "\r\n" + std::string(255, 'x') + kVersion},
        {"lines of every length", lines_of_every_length() + kVersion},
    };
    for (const auto &f : larger) {
        files.push_back({f[0], f[1], {}});
        files.push_back({f[0] + "/uneven", f[1], uneven_reads(f[1].size())});
    }
    return files;
}

// The probe once on the scripted platform; checks what every run must
// leave: one open, one close as the very last call, the block given back.
int probe(const SweepFile &f, int fail_at, bool heap_refuses, const std::string &what)
{
    fake::Platform &p = script(f.bytes, {f.caps, fail_at});
    p.heap_refuses = heap_refuses;
    int status = verprobe::run_version_probe();
    EXPECT_EQ(p.opens, 1) << what;
    EXPECT_EQ(p.closes, 1) << what;
    EXPECT_EQ(p.calls.back().kind, fake::CallKind::Close) << what;
    EXPECT_EQ(p.blocks_held, 0) << what;
    return status;
}

// Where the version piece ends in the decoded text, if it decides the run.
size_t version_piece_end(const std::string &file)
{
    size_t end = 0;
    for (const std::string &piece : reference::pieces(reference::decoded(file))) {
        end += piece.size();
        if (piece == support::kStopLf)
            break;
        if (piece == support::kVersionLf)
            return end;
    }
    return std::string::npos;
}

TEST(FaultSweep, EveryReadFailingInTurn)
{
    int runs = 0;
    std::vector<SweepFile> files = sweep_files();
    for (const SweepFile &f : files) {
        reference::Outcome clean = reference::probe(f.bytes, {f.caps, 0});
        int clean_status = probe(f, 0, false, f.name);
        runs++;
        ASSERT_EQ(clean_status, clean.status) << f.name;
        ASSERT_EQ(reads_made(), clean.reads) << f.name;
        size_t version_end = version_piece_end(f.bytes);

        size_t offset = 0;  // file bytes read before read k
        for (size_t k = 1; k <= clean.reads.size(); k++) {
            const std::string what = f.name + ", read " + std::to_string(k) + " fails";
            int status = probe(f, static_cast<int>(k), false, what);
            runs++;
            std::vector<Read> log = reads_made();
            EXPECT_EQ(log, reference::probe(f.bytes, {f.caps, static_cast<int>(k)}).reads)
                << what;
            if (clean.reads[k - 1].requested == kChunk) {
                // Status 1 only when the version piece was whole before the
                // failure; and the failed chunk read is the last read of all.
                bool whole = version_end <= reference::decoded(f.bytes.substr(0, offset)).size();
                EXPECT_EQ(status, whole ? 1 : 0) << what;
                EXPECT_EQ(log.size(), k) << what << ": read after a failed chunk read";
            } else {
                // A lost look-ahead byte comes with the next chunk instead.
                EXPECT_EQ(clean.reads[k - 1].requested, 1) << what;
                EXPECT_EQ(status, clean_status) << what;
            }
            offset += std::max<int>(clean.reads[k - 1].result, 0);
        }

        const std::string what = f.name + ", heap refuses";
        EXPECT_EQ(probe(f, 0, true, what), 0) << what;
        EXPECT_TRUE(reads_made().empty()) << what;
        runs++;
    }
    printf("fault sweep: %zu files, %d runs\n", files.size(), runs);
}

// The line reader alone, asked for pieces until none comes: the pieces
// handed out before a failure are whole, none comes after it, and no read
// of any kind follows a failed chunk read.
TEST(FaultSweep, ReaderAloneEveryReadFailingInTurn)
{
    for (const SweepFile &f : sweep_files()) {
        size_t reads = reference::read_all(f.bytes, {f.caps, 0}).reads.size();
        for (size_t k = 0; k <= reads; k++) {
            const std::string what = f.name + ", read " + std::to_string(k) + " fails";
            reference::Outcome expected =
                reference::read_all(f.bytes, {f.caps, static_cast<int>(k)});
            fake::Platform &p = script(f.bytes, {f.caps, static_cast<int>(k)});
            EXPECT_EQ(read_and_compare_pieces(expected.pieces), "") << what;
            EXPECT_EQ(reads_made(), expected.reads) << what;
            EXPECT_EQ(p.closes, 1) << what;
            EXPECT_EQ(p.blocks_held, 0) << what;
        }
    }
}

// vpwhy on the same files, each read failing in turn and the heap refusing:
// its status is the probe's, and its first reads are exactly the probe's
// (it reads the file again only once the status is decided).
TEST(FaultSweep, VpwhyGivesTheProbesStatusForEveryFailingRead)
{
    for (const SweepFile &f : sweep_files()) {
        size_t reads = reference::probe(f.bytes, {f.caps, 0}).reads.size();
        for (size_t k = 0; k <= reads + 2; k++) {
            for (bool heap_refuses : {false, true}) {
                const std::string what = f.name + ", read " + std::to_string(k) + " fails" +
                                         (heap_refuses ? ", heap refuses" : "");
                fake::Platform &p = script(f.bytes, {f.caps, static_cast<int>(k)});
                p.heap_refuses = heap_refuses;
                int probe_status = verprobe::run_version_probe();
                std::vector<reference::Read> probe_reads = reads_made();

                script(f.bytes, {f.caps, static_cast<int>(k)}).heap_refuses = heap_refuses;
                fake_why::reset();
                EXPECT_EQ(verprobe::explain_status(verprobe::kGameFile), probe_status) << what;
                std::vector<reference::Read> why_reads = reads_made();
                why_reads.resize(std::min(why_reads.size(), probe_reads.size()));
                EXPECT_EQ(why_reads, probe_reads) << what;
                EXPECT_EQ(p.opens, p.closes) << what;
                EXPECT_EQ(p.blocks_held, 0) << what;
                EXPECT_NE(fake_why::system().output.find(probe_status ? "(status 1)\n"
                                                                      : "(status 0)\n"),
                          std::string::npos)
                    << what << ":\n" << fake_why::system().output;
            }
        }
    }
}

}  // namespace
