// vpwhy's report lines: "FILE:LINE: message", plain ASCII, at most 79
// columns, bytes that are not printable shown as \xNN, long texts
// shortened in the middle with "...".
#ifndef VERPROBE_WHY_TEXT_H
#define VERPROBE_WHY_TEXT_H

#include <stdint.h>

#include "why_system.h"

namespace verprobe {

const uint16_t kReportColumns = 79;

struct ReportLine {
    char text[kReportColumns + 1];
    uint16_t length;
};

// Starts a line with the file's name, shortened when long, then ":LINE"
// when line_number is not 0, then ": ".
void line_begin(ReportLine *line, const char *name, uint32_t line_number);

// Plain text; whatever would pass the last column is left out.
void line_add(ReportLine *line, const char *text);
void line_add_number(ReportLine *line, uint32_t number);

// Bytes shown escaped, shortened in the middle to at most columns.
void line_add_bytes(ReportLine *line, const uint8_t *bytes, uint16_t length,
                    uint16_t columns);

// Columns still free.
uint16_t line_room(const ReportLine *line);

void line_write(const ReportLine *line,
                why_system::Stream stream = why_system::kStandardOutput);

uint16_t text_length(const char *text);
bool text_equal(const char *a, const char *b);

}  // namespace verprobe

#endif
