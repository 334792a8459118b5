// A second reading of a file for vpwhy, from its raw bytes: the same line
// pieces the line reader hands the probe, each with where it lies in the
// file, and the bytes behind a Ctrl-Z, which the probe never reads.
#ifndef VERPROBE_WHY_WALK_H
#define VERPROBE_WHY_WALK_H

#include <stdint.h>

#include "text_handle.h"
#include "version_probe.h"

namespace verprobe {

const uint16_t kWalkChunk = 512;

// The small fields first: in 16-bit mode they are then reached with short
// displacements.
struct PieceWalk {
    DosTextHandle file;
    int raw_count;          // bytes of the last raw read
    int raw_next;           // the next of them to take
    uint32_t offset;        // file offset of that byte
    bool ended;             // no further piece: end of file, Ctrl-Z or failure
    bool failed;            // a raw read failed
    bool behind_ctrl_z;     // reading on behind the Ctrl-Z that ended the data
    bool ctrl_z_met;        // a Ctrl-Z ended the data
    uint32_t ctrl_z_offset; // where it is
    uint32_t ctrl_z_line;

    // The piece last handed out, zero byte after it, and where it lies.
    unsigned length;
    uint32_t piece_offset;  // file offset of its first byte (CRs before it included)
    uint32_t line;          // 1-based, counted by line feeds
    unsigned piece_of_line; // 1 at the start of a line, 2 after one cut...
    uint32_t pieces;        // handed out so far
    uint32_t line_feeds;    // met so far
    uint8_t piece[kPieceCapacity];

    uint8_t raw[kWalkChunk];
};

// Opens name for the raw reads: false when the system refuses.
bool walk_open(PieceWalk *walk, const char *name);

// The next piece, cut as the line reader cuts them: after a line feed, after
// kPieceCapacity - 1 bytes, or where the data ends. False when none is left.
bool walk_next(PieceWalk *walk);

// After a Ctrl-Z ended the data: goes on with the bytes behind it, read as
// text of their own (a further Ctrl-Z is passed over).
void walk_behind_ctrl_z(PieceWalk *walk);

void walk_close(PieceWalk *walk);

}  // namespace verprobe

#endif
