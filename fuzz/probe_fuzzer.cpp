// libFuzzer target: arbitrary file bytes, read through an arbitrary schedule
// of raw read sizes and one failing read, by the whole probe and by the line
// reader alone; both held against the whole-file reference: the status, the
// pieces, and every system read with its size and result. The reader alone
// also runs once more into a smaller piece buffer.
//
// Input: byte 0 is the failing read (1-based; 0 for none); byte 1 holds in
// its low six bits the number n of schedule bytes that follow, and in its
// top two bits "no game.con" (0x80) and "the heap refuses" (0x40); then the
// file. Schedule byte c caps raw read i: odd c to (c >> 1) + 1 bytes
// (1..128), even c to 512 - (c >> 1) bytes (385..512).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "piece_check.h"
#include "reference_probe.h"
#include "version_probe.h"
#include "fake_why_system.h"
#include "vpwhy/why_report.h"

namespace {

const uint8_t *g_input;
size_t g_input_size;

[[noreturn]] void diverged(const char *what)
{
    fprintf(stderr, "divergence: %s (input of %zu bytes)\n", what, g_input_size);
    abort();
}

void check(bool holds, const char *what)
{
    if (!holds)
        diverged(what);
}

void check_reads(const std::vector<reference::Read> &expected, const char *what)
{
    check(reads_made() == expected, what);
}

void check_closed_once()
{
    const fake::Platform &p = fake::platform();
    check(p.opens == 1 && p.closes == 1, "not opened and closed exactly once");
    check(p.blocks_held == 0, "the reader's block was not given back");
}

// No reader at all: status 0, no read, and whatever was opened closed again.
void check_without_reader(const std::string &file, bool missing)
{
    fake::Platform &p = script(file, reference::Schedule());
    p.file_exists = !missing;
    p.heap_refuses = !missing;
    check(verprobe::run_version_probe() == 0, "status without a reader");
    check_reads({}, "reads without a reader");
    check(p.opens == (missing ? 0 : 1) && p.closes == p.opens, "opens and closes");
    check(p.blocks_held == 0, "a block held without a reader");
}

// vpwhy on the same file and schedule: the probe's status, the probe's
// reads first, everything closed and given back, and a report of plain
// lines of at most 79 columns ending in that status.
void check_vpwhy(const std::string &file, const reference::Schedule &schedule,
                 const reference::Outcome &probe)
{
    fake::Platform &p = script(file, schedule);
    fake_why::reset();
    check(verprobe::explain_status(verprobe::kGameFile) == probe.status, "vpwhy's status");
    std::vector<reference::Read> reads = reads_made();
    check(reads.size() >= probe.reads.size() &&
              std::equal(probe.reads.begin(), probe.reads.end(), reads.begin()),
          "vpwhy's first reads");
    check(p.opens == p.closes && p.blocks_held == 0, "vpwhy left a file open or a block held");
    const std::string &report = fake_why::system().output;
    size_t start = 0;
    for (size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
        check(end - start <= 79, "a report line over 79 columns");
        for (size_t i = start; i < end; i++)
            check(report[i] >= 0x20 && report[i] <= 0x7E, "a report byte not printable");
    }
    check(start == report.size() && start > 0, "a report not made of whole lines");
    check(report.find(probe.status ? "(status 1)\n" : "(status 0)\n") != std::string::npos,
          "the report does not give the status");
}

// The line reader alone into a piece buffer of exactly `capacity` bytes
// (so that a copy past it is seen), with no read failing, against the
// reference's pieces for that capacity.
void check_capacity(const std::string &file, reference::Schedule schedule, int16_t capacity)
{
    schedule.fail_at = 0;
    script(file, schedule);
    std::string mismatch = read_and_compare_pieces(
        reference::pieces(reference::decoded(file), capacity), capacity);
    check(mismatch.empty(), mismatch.c_str());
    check_closed_once();
}

}  // namespace

void fake::report_fault(const char *what)
{
    diverged(what);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    g_input = data;
    g_input_size = size;
    reference::Schedule schedule;
    schedule.fail_at = data[0];
    size_t caps = data[1] & 0x3F;
    if (size < 2 + caps)
        return 0;
    for (size_t i = 0; i < caps; i++) {
        uint8_t c = data[2 + i];
        schedule.caps.push_back(c & 1 ? (c >> 1) + 1 : 512 - (c >> 1));
    }
    const std::string file(reinterpret_cast<const char *>(data) + 2 + caps, size - 2 - caps);
    if (data[1] & 0xC0) {
        check_without_reader(file, data[1] & 0x80);
        return 0;
    }

    reference::Outcome expected = reference::probe(file, schedule);
    script(file, schedule);
    check(verprobe::run_version_probe() == expected.status, "status");
    check_reads(expected.reads, "probe's reads");
    check_closed_once();
    check_vpwhy(file, schedule, expected);

    expected = reference::read_all(file, schedule);
    script(file, schedule);
    std::string mismatch = read_and_compare_pieces(expected.pieces);
    check(mismatch.empty(), mismatch.c_str());
    check_reads(expected.reads, "reader's reads");
    check_closed_once();

    // Capacities from 2 to 200 (the input's first byte and length choose),
    // most of them too small for the reader's whole-block copy of a line.
    check_capacity(file, schedule, static_cast<int16_t>(2 + (data[0] + size) % 199));
    return 0;
}
