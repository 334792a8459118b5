// vpwhy's report lines: "FILE:LINE: message", plain ASCII, at most 79
// columns, bytes that are not printable shown as \xNN, long texts
// shortened in the middle with "...". The report writes one line at a
// time: the line being written is this part's own.
#ifndef VERPROBE_WHY_TEXT_H
#define VERPROBE_WHY_TEXT_H

#include <stdint.h>

#include "why_system.h"

namespace verprobe {

const uint16_t kReportColumns = 79;

// Marks in a format (line_add_format): what stands in their place.
#define WHY_NUMBER "\x01"  // the number
#define WHY_TEXT "\x02"    // the text, plain
#define WHY_BYTES "\x03"   // the text's bytes, shortened to the room left

// Starts the line with the file's name, shortened when long, then ":LINE"
// when line_number is not 0, then ": ".
void line_begin(const char *name, uint32_t line_number);
// Starts an empty line.
void line_clear();

// Plain text; whatever would pass the last column is left out.
void line_add(const char *text);
void line_add_number(uint32_t number);
void line_add_format(const char *format, uint32_t number, const char *text);

// Bytes shown escaped, shortened in the middle to at most columns.
void line_add_bytes(const uint8_t *bytes, unsigned length, unsigned columns);

// Columns still free.
unsigned line_room();

void line_write(why_system::Stream stream = why_system::kStandardOutput);

unsigned text_length(const char *text);
// The decimal digits of number written backwards from end, which gets the
// zero byte (10 bytes before it are enough); gives the first digit.
char *number_text(uint32_t number, char *end);
bool text_equal(const char *a, const char *b);

// Copies from into to (capacity bytes, its zero included), cut short where
// it would not fit.
void copy_text(const char *from, char *to, uint16_t capacity);
// words, then number in decimal, into to (capacity bytes at least the
// words' length and 11).
void copy_words_and_number(const char *words, uint32_t number, char *to, uint16_t capacity);

}  // namespace verprobe

#endif
