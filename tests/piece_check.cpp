#include "piece_check.h"

#include <string.h>

#include "text_line_reader.h"

fake::Platform &script(const std::string &file, const reference::Schedule &schedule)
{
    fake::Platform &p = fake::reset();
    p.file = file;
    p.read_sizes = schedule.caps;
    p.fail_read_at = schedule.fail_at;
    return p;
}

std::vector<reference::Read> reads_made()
{
    std::vector<reference::Read> log;
    for (const fake::Call &call : fake::platform().calls) {
        if (call.kind == fake::CallKind::Read)
            log.push_back(reference::Read{call.requested, call.result});
    }
    return log;
}

std::string read_and_compare_pieces(const std::vector<std::string> &expected)
{
    verprobe::TextLineReader reader;
    if (verprobe::open(&reader, "game.con") == nullptr)
        return "open failed";
    std::string mismatch;
    for (size_t i = 0; mismatch.empty(); i++) {
        uint8_t piece[256];
        memset(piece, 0xA5, sizeof piece);
        if (verprobe::next_piece(&reader, piece, sizeof piece) == nullptr) {
            if (i < expected.size())
                mismatch = "no piece " + std::to_string(i) + " of " +
                           std::to_string(expected.size());
            else if (verprobe::next_piece(&reader, piece, sizeof piece) != nullptr)
                mismatch = "a piece after none";
            break;
        }
        if (i >= expected.size()) {
            mismatch = "piece " + std::to_string(i) + " past the last";
        } else {
            const std::string &want = expected[i];
            if (memcmp(piece, want.data(), want.size()) != 0 || piece[want.size()] != 0)
                mismatch = "piece " + std::to_string(i) + " differs";
        }
    }
    verprobe::close(&reader);
    return mismatch;
}
