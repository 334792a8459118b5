// First the probe's own run over the file (the same reader, the same
// compare, the same reads in the same order), which decides the status;
// then, the file closed, a second reading from the raw bytes that finds
// where each piece lies and what the probe passed over.
#include "why_report.h"

#include "text_line_reader.h"
#include "version_probe.h"
#include "why_near_miss.h"
#include "why_system.h"
#include "why_text.h"
#include "why_walk.h"

namespace verprobe {

namespace {

// What the probe's run saw.
struct ProbeRun {
    bool opened;
    MarkerMatch decided;  // kNeitherMarker: the pieces ran out
    uint32_t pieces;      // handed out, the deciding one included
    // The platform's record: why the open failed (kNoFailure when the
    // file opened and the reader's buffer was refused), or a read failed.
    platform::Failure failure;
};

const uint16_t kShownNearMisses = 5;
// The least room worth quoting a piece's text in.
const uint16_t kLeastQuote = 12;
const uint16_t kReasonCapacity = 96;
// Of a line's text, as much as the longest marker text.
const uint16_t kTailCapacity = 24;

// The second reading failed: the status stands, the details are missing.
const char kCannotSayMore[] = "cannot be read again to say more: " WHY_TEXT;

// Large buffers are static: the DOS program's stack is small.
uint8_t g_piece[kPieceCapacity];
char g_reason[kReasonCapacity];
const char *g_shown;  // the name as the lines show it
PieceWalk g_walk;

uint8_t g_joined[kTailCapacity + kPieceCapacity];  // see ends_cut_line_with_marker

}  // namespace

// The probe's sequence exactly: open, pieces until a marker or none, close.
static uint8_t run_probe(const char *name, ProbeRun *run)
{
    TextLineReader reader;
    run->decided = kNeitherMarker;
    run->pieces = 0;
    platform::last_failure.reason = platform::kNoFailure;
    run->opened = open(&reader, name) != nullptr;
    if (run->opened) {
        while (next_piece(&reader, g_piece, kPieceCapacity) != nullptr) {
            run->pieces++;
            MarkerMatch match = match_marker(g_piece);
            if (match != kNeitherMarker) {
                run->decided = match;
                break;
            }
        }
        close(&reader);
    }
    run->failure = platform::last_failure;
    return run->decided == kVersionMarker;
}

// One line of the report: the name shown, the line number (0: none), then
// format with number or text in place of its marks (why_text.h).
static void say_line(uint32_t line_number, const char *format, uint32_t number,
                     const char *text)
{
    line_begin(g_shown, line_number);
    line_add_format(format, number, text);
    line_write();
}

static void say(uint32_t line_number, const char *format, uint32_t number = 0)
{
    say_line(line_number, format, number, "");
}

static void say_text(uint32_t line_number, const char *format, const char *text)
{
    say_line(line_number, format, 0, text);
}

const char kUsage[] = "usage: vpwhy [--] [FILE]";

#define VERDICT_YES "version 1.4 (status 1)"
#define VERDICT_NO "not version 1.4 (status 0)"

static const char *verdict(MarkerMatch decided)
{
    return decided == kVersionMarker ? VERDICT_YES : VERDICT_NO;
}

static void report_open_failure(const char *name, const ProbeRun &run)
{
    // By why_system::OpenFailure; a text from the system is followed by the
    // verdict on a line of its own.
    static const char *const kFailures[] = {
        "no such file: " VERDICT_NO,
        "a directory, not a file: " VERDICT_NO,
        WHY_TEXT ", not a file: " VERDICT_NO,
        "cannot be opened: " WHY_BYTES,
    };
    // Nothing recorded: the file opened, and the reader's buffer was refused.
    if (run.failure.reason == platform::kNoFailure) {
        say(0, "no memory for the reader's buffer: " VERDICT_NO);
        return;
    }
    why_system::OpenFailure failure =
        why_system::explain_open_failure(run.failure, name, g_reason, kReasonCapacity);
    say_text(0, kFailures[failure], g_reason);
    if (failure == why_system::kOpenRefused)
        say(0, VERDICT_NO);
}

// Whether the line that this piece ends, cut into pieces, ends with a
// marker's text. g_joined keeps the last kTailCapacity bytes of the line
// so far, line feed left out (every piece before the last of a line has
// kPieceCapacity - 1 bytes: more than that), and takes the piece after them.
static bool ends_cut_line_with_marker(const PieceWalk &walk, unsigned text_length)
{
    for (unsigned i = 0; i < text_length; i++)
        g_joined[kTailCapacity + i] = walk.piece[i];
    bool ends_line = text_length < walk.length;  // its line feed left out
    bool found = walk.piece_of_line > 1 && ends_line &&
                 ends_with_marker_text(g_joined, kTailCapacity + text_length);
    for (unsigned i = 0; i < kTailCapacity; i++)
        g_joined[i] = g_joined[text_length + i];
    return found;
}

// Counts, and up to kShownNearMisses reports, the pieces before the
// deciding one that almost equal a marker line.
static void note_near_miss(const PieceWalk &walk, uint32_t *near_misses)
{
    bool line_ends = walk.piece[walk.length - 1] == '\n';
    unsigned text_length = walk.length - (line_ends ? 1 : 0);
    bool split = ends_cut_line_with_marker(walk, text_length);
    NearMiss miss = classify_with_zero_bytes(walk.piece, walk.length, walk.piece_of_line == 1);
    if (miss.reasons == 0 && split)
        miss.reasons = kSplitByCut;
    if (miss.reasons == 0 || ++*near_misses > kShownNearMisses)
        return;
    line_begin(g_shown, walk.line);
    line_add("near miss (");
    line_add_reasons(miss, walk.piece);
    line_add(")");
    if (line_room() >= kLeastQuote) {
        line_add(": \"");
        line_add_bytes(walk.piece, text_length, line_room() - 1);
        line_add("\"");
    }
    line_write();
}

// The next piece that is a marker line (a version line, where
// version_only), or kNeitherMarker when none is left.
static MarkerMatch next_marker(PieceWalk *walk, bool version_only)
{
    while (walk_next(walk)) {
        MarkerMatch match = match_marker(walk->piece);
        if (match == kVersionMarker || (match != kNeitherMarker && !version_only))
            return match;
    }
    return kNeitherMarker;
}

// The deciding piece: where it lies; after a stop line, the version line
// that the probe never reached.
static void report_decision(PieceWalk *walk, MarkerMatch decided)
{
    bool version = decided == kVersionMarker;
    say(walk->line,
        version ? "the version line (byte " WHY_NUMBER "): " VERDICT_YES
                : "the stop line (byte " WHY_NUMBER "): " VERDICT_NO,
        walk->piece_offset);
    if (walk->piece_of_line > 1)
        say(walk->line,
            "piece " WHY_NUMBER " of its line (lines are read in pieces of 255 bytes)",
            walk->piece_of_line);
    if (!version && next_marker(walk, true) != kNeitherMarker)
        say(walk->line, "a version line after it (byte " WHY_NUMBER "), never read",
            walk->piece_offset);
}

// The data ended at a Ctrl-Z: is there a marker line behind it?
static void report_ctrl_z(PieceWalk *walk)
{
    say(walk->ctrl_z_line,
        "the data ends at a Ctrl-Z (byte " WHY_NUMBER "); nothing after it is read",
        walk->ctrl_z_offset);
    walk_behind_ctrl_z(walk);
    MarkerMatch match = next_marker(walk, false);
    if (match != kNeitherMarker)
        say(walk->line,
            match == kVersionMarker ? "behind it, the version line (byte " WHY_NUMBER
                                      "), never read"
                                    : "behind it, the stop line (byte " WHY_NUMBER
                                      "), never read",
            walk->piece_offset);
    else if (!walk->failed)
        say(0, "no marker line behind the Ctrl-Z");
}

// The pieces ran out: the end of the data, or a failed read.
static void report_no_marker(PieceWalk *walk, bool piece_lost, const ProbeRun &run)
{
    bool read_error = run.failure.reason == platform::kReadFailed;
    if (piece_lost || (walk->failed && read_error)) {
        g_reason[0] = '\0';
        if (read_error)
            why_system::describe_read_failure(run.failure, g_reason, kReasonCapacity);
        say_text(piece_lost ? walk->line : 0, "a read failed: " WHY_BYTES, g_reason);
        say(0, "no marker line before the failure: " VERDICT_NO);
        return;
    }
    if (walk->failed) {
        say_text(0, kCannotSayMore, VERDICT_NO);
        return;
    }
    uint32_t lines = walk->line_feeds;
    if (walk->pieces > 0 && walk->piece[walk->length - 1] != '\n')
        lines++;
    if (walk->ctrl_z_met)
        report_ctrl_z(walk);
    if (walk->pieces == 0)
        say(0, "no data: " VERDICT_NO);
    else
        say(0,
            lines == 1 ? "neither marker line in " WHY_NUMBER " line: " VERDICT_NO
                       : "neither marker line in " WHY_NUMBER " lines: " VERDICT_NO,
            lines);
}

static void report_pieces(const char *name, const ProbeRun &run)
{
    if (g_shown != name) {
        line_begin(g_shown, 0);
        line_add("the file read for ");
        line_add_bytes(reinterpret_cast<const uint8_t *>(name), text_length(name), 24);
        line_add(" (letter case ignored)");
        line_write();
    }
    PieceWalk *walk = &g_walk;
    if (!walk_open(walk, name)) {
        say_text(0, kCannotSayMore, verdict(run.decided));
        return;
    }
    uint32_t near_misses = 0;
    // The pieces before the deciding one, or before one the reader lost.
    uint32_t before = run.pieces - (run.decided != kNeitherMarker ? 1 : 0);
    bool reached = false;
    while (walk_next(walk)) {
        reached = walk->pieces > before;
        if (reached)
            break;
        note_near_miss(*walk, &near_misses);
    }
    if (near_misses > kShownNearMisses)
        say(0, WHY_NUMBER " more near misses", near_misses - kShownNearMisses);
    if (run.decided == kNeitherMarker)
        report_no_marker(walk, reached, run);
    else if (reached && match_marker(walk->piece) == run.decided)
        report_decision(walk, run.decided);
    else
        say_text(0, walk->failed ? kCannotSayMore : "changed while it was read: " WHY_TEXT,
                 verdict(run.decided));
    walk_close(walk);
}

uint8_t explain_status(const char *name)
{
    ProbeRun run;
    uint8_t status = run_probe(name, &run);
    g_shown = why_system::name_opened(name);
    if (!run.opened)
        report_open_failure(name, run);
    else
        report_pieces(name, run);
    return status;
}

static uint8_t usage_error(const char *why)
{
    if (why != nullptr) {
        line_clear();
        line_add(why);
        line_write(why_system::kStandardError);
    }
    line_clear();
    line_add(kUsage);
    line_write(why_system::kStandardError);
    return 0;
}

static uint8_t help()
{
    static const char *const kHelp[] = {
        kUsage,
        "Tells why verprobe gives FILE (game.con by default) the status it gives:",
        "a line each for the deciding line, near misses and what hides the rest,",
        "as FILE:LINE: text. The exit status is verprobe's (1: version 1.4, 0: not),",
        "and 0 after a usage error. -- ends the options: vpwhy -- -x reads -x.",
    };
    for (const char *text : kHelp) {
        line_clear();
        line_add(text);
        line_write();
    }
    return 0;
}

static bool is_option(const char *word)
{
    return word[0] == '-' && word[1] != '\0';
}

uint8_t vpwhy_main(int word_count, const char *const *words, bool slash_help)
{
    bool options_ended = word_count > 0 && words[0] != nullptr && text_equal(words[0], "--");
    if (options_ended) {
        word_count--;
        words++;
    }
    if (word_count > 1)
        return usage_error(nullptr);
    if (word_count == 0)
        return explain_status(kGameFile);
    const char *word = words[0];
    if (word == nullptr)
        return usage_error("vpwhy: FILE is too long");
    if (!options_ended && (text_equal(word, "--help") || (slash_help && text_equal(word, "/?"))))
        return help();
    if (!options_ended && is_option(word))
        return usage_error(nullptr);
    return explain_status(word);
}

}  // namespace verprobe
