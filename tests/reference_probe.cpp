#include "reference_probe.h"

#include <stddef.h>

#include <algorithm>

#include "test_support.h"
#include "version_probe.h"

namespace reference {

using support::kStopLf;
using support::kVersionLf;

namespace {

const char kCR = '\r';
const char kLF = '\n';
const char kCtrlZ = '\x1a';
const uint16_t kChunk = 512;
const size_t kProbeCapacity = verprobe::kPieceCapacity;

// Whether a piece ends where it is, in a piece buffer of capacity bytes.
bool complete(const std::string &piece, size_t capacity = kProbeCapacity)
{
    return piece.back() == kLF || piece.size() == capacity - 1;
}

// The file on the scripted platform, read through the DOS decoding; only
// counts of bytes matter here, never where they land.
struct Disk {
    const std::string &file;
    const Schedule &schedule;
    size_t offset = 0;
    bool ended = false;  // a Ctrl-Z was met
    std::vector<Read> reads;

    int raw_read(uint16_t requested)
    {
        size_t index = reads.size();
        int result;
        if (static_cast<int>(index) + 1 == schedule.fail_at) {
            result = -1;
        } else {
            size_t n = std::min<size_t>(requested, file.size() - offset);
            if (index < schedule.caps.size())
                n = std::min<size_t>(n, schedule.caps[index]);
            offset += n;
            result = static_cast<int>(n);
        }
        reads.push_back(Read{requested, static_cast<int16_t>(result)});
        return result;
    }

    // How many decoded bytes one decoded read of 512 delivers, 0 or -1.
    int decoded_read()
    {
        int delivered = 0;
        while (!ended) {
            int n = raw_read(kChunk);
            if (n <= 0)
                return n;
            for (size_t i = offset - n; i < offset; i++) {
                if (file[i] == kCtrlZ) {
                    ended = true;
                    return delivered;
                }
                delivered += file[i] != kCR;
            }
            // The byte after a closing CR is read on its own, at once.
            if (file[offset - 1] == kCR && raw_read(1) == 1) {
                if (file[offset - 1] == kCtrlZ) {
                    ended = true;
                    return delivered;
                }
                delivered += file[offset - 1] != kCR;
            }
            if (delivered > 0)
                return delivered;
        }
        return 0;
    }
};

// The reader takes pieces in order until stop_at_marker finds a marker or
// the pieces run out. It reads only when every byte it holds is handed out
// and it needs one more.
Outcome run(const std::string &file, const Schedule &schedule, bool stop_at_marker)
{
    std::vector<std::string> all = pieces(decoded(file));
    size_t wanted = all.size();  // pieces the reader is asked for
    int status = 0;
    bool decided = false;
    for (size_t i = 0; stop_at_marker && i < all.size() && !decided; i++) {
        if (all[i] == kVersionLf || all[i] == kStopLf) {
            decided = true;
            status = all[i] == kVersionLf;
            wanted = i + 1;
        }
    }
    size_t needed = 0;
    for (size_t i = 0; i < wanted; i++)
        needed += all[i].size();

    Disk disk{file, schedule, 0, false, {}};
    size_t delivered = 0;
    bool failed = false;
    while (delivered < needed && !failed) {
        int n = disk.decoded_read();
        failed = n < 0;
        delivered += std::max(n, 0);
    }
    // Undecided: the end of the text is found by one read giving 0, or by
    // two when the last piece lacks its end (one cuts it, one finds none).
    bool last_piece_cut = false;
    if (!decided && !failed) {
        int end_reads = all.empty() || complete(all.back()) ? 1 : 2;
        for (int i = 0; i < end_reads && !failed; i++) {
            failed = disk.decoded_read() < 0;
            last_piece_cut = last_piece_cut || !failed;
        }
    }

    // Asked once more after the first none: the end of the text is looked
    // for again, while a failed reader reads nothing.
    if (!stop_at_marker && !failed)
        disk.decoded_read();

    Outcome outcome{failed ? 0 : status, {}, disk.reads};
    size_t end = 0;
    for (size_t i = 0; i < wanted; i++) {
        end += all[i].size();
        bool handed = complete(all[i]) ? end <= delivered : last_piece_cut;
        if (!handed)
            break;
        outcome.pieces.push_back(all[i]);
    }
    return outcome;
}

}  // namespace

std::string decoded(const std::string &file)
{
    std::string text = file.substr(0, file.find(kCtrlZ));
    text.erase(std::remove(text.begin(), text.end(), kCR), text.end());
    return text;
}

std::vector<std::string> pieces(const std::string &text, size_t capacity)
{
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        piece += c;
        if (complete(piece, capacity)) {
            out.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        out.push_back(piece);
    return out;
}

Outcome probe(const std::string &file, const Schedule &schedule)
{
    return run(file, schedule, true);
}

Outcome read_all(const std::string &file, const Schedule &schedule)
{
    return run(file, schedule, false);
}

}  // namespace reference
