// The raw bytes decoded one at a time: every CR dropped, the first Ctrl-Z
// ends the data. Slow beside the reader, and it need not be fast: vpwhy
// reads one file once.
#include "why_walk.h"

namespace verprobe {

const uint8_t kCarriageReturn = 0x0D;
const uint8_t kLineFeed = 0x0A;
const uint8_t kCtrlZ = 0x1A;

// Where a piece or the Ctrl-Z lies is set when it is met.
bool walk_open(PieceWalk *walk, const char *name)
{
    walk->raw_count = 0;
    walk->raw_next = 0;
    walk->offset = 0;
    walk->ended = false;
    walk->failed = false;
    walk->behind_ctrl_z = false;
    walk->ctrl_z_met = false;
    walk->length = 0;
    walk->pieces = 0;
    walk->line_feeds = 0;
    return open_for_reading(&walk->file, name) >= 0;
}

// The next decoded byte, or -1 when the data has ended or a read failed.
static int16_t next_byte(PieceWalk *walk)
{
    for (;;) {
        if (walk->raw_next == walk->raw_count) {
            int16_t got = read_raw(&walk->file, walk->raw, kWalkChunk);
            if (got <= 0) {
                walk->failed = got < 0;
                walk->ended = true;
                return -1;
            }
            walk->raw_count = got;
            walk->raw_next = 0;
        }
        uint8_t byte = walk->raw[walk->raw_next++];
        walk->offset++;
        if (byte == kCarriageReturn || (byte == kCtrlZ && walk->behind_ctrl_z))
            continue;
        if (byte == kCtrlZ) {
            walk->ctrl_z_met = true;
            walk->ctrl_z_offset = walk->offset - 1;
            walk->ctrl_z_line = walk->line_feeds + 1;
            walk->ended = true;
            return -1;
        }
        return byte;
    }
}

bool walk_next(PieceWalk *walk)
{
    if (walk->ended)
        return false;
    bool line_start = walk->length == 0 || walk->piece[walk->length - 1] == kLineFeed;
    walk->piece_offset = walk->offset;
    walk->line = walk->line_feeds + 1;
    unsigned length = 0;
    while (length < kPieceCapacity - 1) {
        int16_t byte = next_byte(walk);
        if (byte < 0)
            break;
        walk->piece[length++] = static_cast<uint8_t>(byte);
        if (byte == kLineFeed) {
            walk->line_feeds++;
            break;
        }
    }
    // The reader drops what it gathered when a read fails.
    if (length == 0 || walk->failed)
        return false;
    walk->piece[length] = 0;
    walk->length = length;
    walk->piece_of_line = line_start ? 1 : walk->piece_of_line + 1;
    walk->pieces++;
    return true;
}

void walk_behind_ctrl_z(PieceWalk *walk)
{
    if (!walk->ctrl_z_met || walk->behind_ctrl_z)
        return;
    walk->behind_ctrl_z = true;
    walk->ended = false;
    walk->length = 0;  // what follows starts a piece of its own
}

void walk_close(PieceWalk *walk)
{
    close(&walk->file);
}

}  // namespace verprobe
