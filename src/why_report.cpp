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
    bool read_error;      // the system reported a failure during the reads
};

const uint16_t kShownNearMisses = 5;
// The least room worth quoting a piece's text in.
const uint16_t kLeastQuote = 12;
const uint16_t kReasonCapacity = 96;
const uint16_t kNameCapacity = 260;
// Of a line's text, as much as the longest marker text.
const uint16_t kTailCapacity = 24;

const char kVerdictYes[] = "version 1.4 (status 1)";
const char kVerdictNo[] = "not version 1.4 (status 0)";
// The second reading failed: the status stands, the details are missing.
const char kCannotSayMore[] = "cannot be read again to say more: ";

// Large buffers are static: the DOS program's stack is small.
uint8_t g_piece[kPieceCapacity];
char g_reason[kReasonCapacity];
char g_shown[kNameCapacity];
PieceWalk g_walk;

// What the report needs while the second reading goes on.
struct Report {
    const char *shown;  // the name as the lines show it
    uint32_t near_misses;
    uint8_t tail[kTailCapacity];  // the end of the current line's text
    uint16_t tail_length;
};

}  // namespace

// The probe's sequence exactly: open, pieces until a marker or none, close.
static uint8_t run_probe(const char *name, ProbeRun *run)
{
    TextLineReader reader;
    run->opened = false;
    run->decided = kNeitherMarker;
    run->pieces = 0;
    run->read_error = false;
    if (open(&reader, name) == nullptr)
        return 0;
    run->opened = true;
    why_system::forget_error();
    while (next_piece(&reader, g_piece, kPieceCapacity) != nullptr) {
        run->pieces++;
        MarkerMatch match = match_marker(g_piece);
        if (match != kNeitherMarker) {
            run->decided = match;
            break;
        }
    }
    if (run->decided == kNeitherMarker)
        run->read_error = why_system::last_error(g_reason, kReasonCapacity);
    close(&reader);
    return run->decided == kVersionMarker;
}

static void say(const char *name, uint32_t line_number, const char *first,
                const char *second = "")
{
    ReportLine line;
    line_begin(&line, name, line_number);
    line_add(&line, first);
    line_add(&line, second);
    line_write(&line);
}

// A text from the system, shortened to fit the line.
static void say_with_reason(const char *name, uint32_t line_number, const char *what)
{
    ReportLine line;
    line_begin(&line, name, line_number);
    line_add(&line, what);
    line_add_bytes(&line, reinterpret_cast<const uint8_t *>(g_reason),
                   text_length(g_reason), line_room(&line));
    line_write(&line);
}

static void report_open_failure(const char *name, const char *shown)
{
    why_system::OpenFailure failure =
        why_system::explain_open_failure(name, g_reason, kReasonCapacity);
    switch (failure) {
    case why_system::kNoSuchFile:
        say(shown, 0, "no such file: ", kVerdictNo);
        return;
    case why_system::kDirectory:
        say(shown, 0, "a directory, not a file: ", kVerdictNo);
        return;
    case why_system::kNotRegularFile:
        say_with_reason(shown, 0, "not a regular file: ");
        break;
    case why_system::kOpenRefused:
        say_with_reason(shown, 0, "cannot be opened: ");
        break;
    case why_system::kNoMemory:
        say(shown, 0, "no memory for the reader's buffer: ", kVerdictNo);
        return;
    }
    say(shown, 0, kVerdictNo);
}

// Keeps the last bytes of the current line's text, line feed left out.
static void follow_line(Report *report, const PieceWalk &walk)
{
    if (walk.piece_of_line == 1)
        report->tail_length = 0;
    uint16_t length = walk.length - (walk.piece[walk.length - 1] == '\n' ? 1 : 0);
    for (uint16_t i = length > kTailCapacity ? length - kTailCapacity : 0; i < length; i++) {
        if (report->tail_length == kTailCapacity) {
            for (uint16_t j = 1; j < kTailCapacity; j++)
                report->tail[j - 1] = report->tail[j];
            report->tail_length--;
        }
        report->tail[report->tail_length++] = walk.piece[i];
    }
}

static void note_near_miss(Report *report, const PieceWalk &walk)
{
    follow_line(report, walk);
    NearMiss miss = classify_with_zero_bytes(walk.piece, walk.length, walk.piece_of_line == 1);
    bool line_ends = walk.piece[walk.length - 1] == '\n';
    if (miss.reasons == 0 && line_ends && walk.piece_of_line > 1 &&
        ends_with_marker_text(report->tail, report->tail_length))
        miss.reasons = kSplitByCut;
    if (miss.reasons == 0 || ++report->near_misses > kShownNearMisses)
        return;
    describe_reasons(miss, walk.piece, g_reason, kReasonCapacity);
    ReportLine line;
    line_begin(&line, report->shown, walk.line);
    line_add(&line, "near miss (");
    line_add(&line, g_reason);
    line_add(&line, ")");
    if (line_room(&line) >= kLeastQuote) {
        line_add(&line, ": \"");
        line_add_bytes(&line, walk.piece, walk.length - (line_ends ? 1 : 0),
                       line_room(&line) - 1);
        line_add(&line, "\"");
    }
    line_write(&line);
}

static void report_more_near_misses(const Report &report)
{
    if (report.near_misses <= kShownNearMisses)
        return;
    ReportLine line;
    line_begin(&line, report.shown, 0);
    line_add_number(&line, report.near_misses - kShownNearMisses);
    line_add(&line, " more near misses");
    line_write(&line);
}

static void say_at_byte(const char *name, uint32_t line_number, const char *what,
                        uint32_t offset, const char *after)
{
    ReportLine line;
    line_begin(&line, name, line_number);
    line_add(&line, what);
    line_add(&line, " (byte ");
    line_add_number(&line, offset);
    line_add(&line, after);
    line_write(&line);
}

// The deciding piece: where it lies; after a stop line, the version line
// that the probe never reached.
static void report_decision(const Report &report, PieceWalk *walk, MarkerMatch decided)
{
    bool version = decided == kVersionMarker;
    say_at_byte(report.shown, walk->line, version ? "the version line" : "the stop line",
                walk->piece_offset, version ? "): version 1.4 (status 1)"
                                            : "): not version 1.4 (status 0)");
    if (walk->piece_of_line > 1) {
        ReportLine line;
        line_begin(&line, report.shown, walk->line);
        line_add(&line, "piece ");
        line_add_number(&line, walk->piece_of_line);
        line_add(&line, " of its line (lines are read in pieces of 255 bytes)");
        line_write(&line);
    }
    if (version)
        return;
    while (walk_next(walk)) {
        if (match_marker(walk->piece) == kVersionMarker) {
            say_at_byte(report.shown, walk->line, "a version line after it", walk->piece_offset,
                        "), never read");
            return;
        }
    }
}

// The data ended at a Ctrl-Z: is there a marker line behind it?
static void report_ctrl_z(const Report &report, PieceWalk *walk)
{
    say_at_byte(report.shown, walk->ctrl_z_line, "the data ends at a Ctrl-Z",
                walk->ctrl_z_offset, "); nothing after it is read");
    walk_behind_ctrl_z(walk);
    while (walk_next(walk)) {
        MarkerMatch match = match_marker(walk->piece);
        if (match != kNeitherMarker) {
            say_at_byte(report.shown, walk->line,
                        match == kVersionMarker ? "behind it, the version line"
                                                : "behind it, the stop line",
                        walk->piece_offset, "), never read");
            return;
        }
    }
    if (!walk->failed)
        say(report.shown, 0, "no marker line behind the Ctrl-Z");
}

// The pieces ran out: the end of the data, or a failed read.
static void report_no_marker(const Report &report, PieceWalk *walk, bool piece_lost,
                             const ProbeRun &run)
{
    if (piece_lost || (walk->failed && run.read_error)) {
        if (!run.read_error)
            g_reason[0] = '\0';
        say_with_reason(report.shown, piece_lost ? walk->line : 0, "a read failed: ");
        say(report.shown, 0, "no marker line before the failure: ", kVerdictNo);
        return;
    }
    if (walk->failed) {
        say(report.shown, 0, kCannotSayMore, kVerdictNo);
        return;
    }
    uint32_t lines = walk->line_feeds;
    if (walk->pieces > 0 && walk->piece[walk->length - 1] != '\n')
        lines++;
    if (walk->ctrl_z_met)
        report_ctrl_z(report, walk);
    if (walk->pieces == 0) {
        say(report.shown, 0, "no data: ", kVerdictNo);
        return;
    }
    ReportLine line;
    line_begin(&line, report.shown, 0);
    line_add(&line, "neither marker line in ");
    line_add_number(&line, lines);
    line_add(&line, lines == 1 ? " line: " : " lines: ");
    line_add(&line, kVerdictNo);
    line_write(&line);
}

static void report_pieces(const char *name, const char *shown, const ProbeRun &run)
{
    if (!text_equal(name, shown)) {
        ReportLine line;
        line_begin(&line, shown, 0);
        line_add(&line, "the file read for ");
        line_add_bytes(&line, reinterpret_cast<const uint8_t *>(name), text_length(name), 24);
        line_add(&line, " (letter case ignored)");
        line_write(&line);
    }
    PieceWalk *walk = &g_walk;
    if (!walk_open(walk, name)) {
        say(shown, 0, kCannotSayMore,
            run.decided == kVersionMarker ? kVerdictYes : kVerdictNo);
        return;
    }
    Report report = {shown, 0, {}, 0};
    bool reached = false;  // the deciding piece, or one the reader lost
    while (walk_next(walk)) {
        reached = walk->pieces > run.pieces ||
                  (run.decided != kNeitherMarker && walk->pieces == run.pieces);
        if (reached)
            break;
        note_near_miss(&report, *walk);
    }
    report_more_near_misses(report);
    if (run.decided == kNeitherMarker)
        report_no_marker(report, walk, reached, run);
    else if (reached && match_marker(walk->piece) == run.decided)
        report_decision(report, walk, run.decided);
    else
        say(shown, 0, walk->failed ? kCannotSayMore : "changed while it was read: ",
            run.decided == kVersionMarker ? kVerdictYes : kVerdictNo);
    walk_close(walk);
}

uint8_t explain_status(const char *name)
{
    ProbeRun run;
    uint8_t status = run_probe(name, &run);
    why_system::name_opened(name, g_shown, kNameCapacity);
    if (!run.opened)
        report_open_failure(name, g_shown);
    else
        report_pieces(name, g_shown, run);
    return status;
}

static void write_usage(why_system::Stream stream)
{
    ReportLine line;
    line.length = 0;
    line_add(&line, "usage: vpwhy [FILE]");
    line_write(&line, stream);
}

uint8_t vpwhy_main(int word_count, const char *const *words, bool slash_help)
{
    if (word_count > 1) {
        write_usage(why_system::kStandardError);
        return kUsageError;
    }
    if (word_count == 1 && (text_equal(words[0], "--help") ||
                            (slash_help && text_equal(words[0], "/?")))) {
        write_usage(why_system::kStandardOutput);
        static const char *const kHelp[] = {
            "Tells why verprobe gives FILE (game.con by default) the status it gives:",
            "a line each for the deciding line, near misses and what hides the rest,",
            "as FILE:LINE: text. The exit status is verprobe's (1: version 1.4, 0: not).",
        };
        for (const char *text : kHelp) {
            ReportLine line;
            line.length = 0;
            line_add(&line, text);
            line_write(&line);
        }
        return 0;
    }
    return explain_status(word_count == 1 ? words[0] : kGameFile);
}

}  // namespace verprobe
