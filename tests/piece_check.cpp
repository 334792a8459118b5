#include "piece_check.h"

#include <string.h>

#include <memory>

#include "text_line_reader.h"
#include "test_support.h"
#include "version_probe.h"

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

namespace {

const uint8_t kFill = 0xA5;

// "" when the buffer holds want and its zero byte, and, unless want ends
// with its line feed, the fill after that (past a whole line's zero the
// reader may leave bytes of no meaning, up to the capacity).
std::string compare_piece(const uint8_t *piece, size_t capacity, const std::string &want)
{
    if (memcmp(piece, want.data(), want.size()) != 0)
        return "differs";
    if (piece[want.size()] != 0)
        return "has no zero byte after it";
    if (!want.empty() && want.back() == '\n')
        return "";
    for (size_t i = want.size() + 1; i < capacity; i++) {
        if (piece[i] != kFill)
            return "changed byte " + std::to_string(i) + ", past its zero";
    }
    return "";
}

}  // namespace

std::string read_and_compare_pieces(const std::vector<std::string> &expected, int16_t capacity)
{
    verprobe::TextLineReader reader;
    if (verprobe::open(&reader, support::kGameFile.c_str()) == nullptr)
        return "open failed";
    // Exactly capacity bytes, so that the sanitizers see any access past it.
    std::unique_ptr<uint8_t[]> piece(new uint8_t[capacity]);
    std::string mismatch;
    for (size_t i = 0; mismatch.empty(); i++) {
        memset(piece.get(), kFill, capacity);
        uint8_t *given = verprobe::next_piece(&reader, piece.get(), capacity);
        if (given == nullptr) {
            if (i < expected.size())
                mismatch = "no piece " + std::to_string(i) + " of " +
                           std::to_string(expected.size());
            else if (verprobe::next_piece(&reader, piece.get(), capacity) != nullptr)
                mismatch = "a piece after none";
            break;
        }
        if (i >= expected.size()) {
            mismatch = "piece " + std::to_string(i) + " past the last";
        } else if (given != piece.get()) {
            mismatch = "piece " + std::to_string(i) + " not given as the buffer";
        } else {
            std::string fault = compare_piece(piece.get(), capacity, expected[i]);
            if (!fault.empty())
                mismatch = "piece " + std::to_string(i) + " " + fault;
        }
    }
    verprobe::close(&reader);
    return mismatch;
}
