#include "why_text.h"

namespace verprobe {

// A name longer than this is shown by its end: the messages need the room.
const uint16_t kNameColumns = 24;

uint16_t text_length(const char *text)
{
    uint16_t length = 0;
    while (text[length] != '\0')
        length++;
    return length;
}

bool text_equal(const char *a, const char *b)
{
    for (; *a == *b; a++, b++) {
        if (*a == '\0')
            return true;
    }
    return false;
}

uint16_t line_room(const ReportLine *line)
{
    return kReportColumns - line->length;
}

static void add_char(ReportLine *line, char c)
{
    if (line->length < kReportColumns)
        line->text[line->length++] = c;
}

void line_add(ReportLine *line, const char *text)
{
    while (*text != '\0')
        add_char(line, *text++);
}

void line_add_number(ReportLine *line, uint32_t number)
{
    char digits[10];
    uint16_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0)
        add_char(line, digits[--count]);
}

static bool printable(uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

static uint16_t shown_width(uint8_t byte)
{
    return printable(byte) ? 1 : 4;
}

static void add_shown(ReportLine *line, uint8_t byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (printable(byte)) {
        add_char(line, static_cast<char>(byte));
        return;
    }
    add_char(line, '\\');
    add_char(line, 'x');
    add_char(line, kHex[byte >> 4]);
    add_char(line, kHex[byte & 15]);
}

void line_add_bytes(ReportLine *line, const uint8_t *bytes, uint16_t length,
                    uint16_t columns)
{
    uint16_t width = 0;
    for (uint16_t i = 0; i < length; i++)
        width += shown_width(bytes[i]);
    uint16_t head = length;  // bytes shown from the front
    uint16_t tail = length;  // first byte shown after the "..."
    if (width > columns) {
        uint16_t budget = columns > 3 ? columns - 3 : 0;
        uint16_t head_width = 0;
        for (head = 0; head_width + shown_width(bytes[head]) <= budget / 2; head++)
            head_width += shown_width(bytes[head]);
        uint16_t tail_width = 0;
        for (tail = length; tail > head &&
                            head_width + tail_width + shown_width(bytes[tail - 1]) <= budget;
             tail--)
            tail_width += shown_width(bytes[tail - 1]);
    }
    for (uint16_t i = 0; i < head; i++)
        add_shown(line, bytes[i]);
    if (head < tail)
        line_add(line, "...");
    for (uint16_t i = tail; i < length; i++)
        add_shown(line, bytes[i]);
}

void line_begin(ReportLine *line, const char *name, uint32_t line_number)
{
    line->length = 0;
    line_add_bytes(line, reinterpret_cast<const uint8_t *>(name), text_length(name),
                   kNameColumns);
    if (line_number != 0) {
        add_char(line, ':');
        line_add_number(line, line_number);
    }
    line_add(line, ": ");
}

void line_write(const ReportLine *line, why_system::Stream stream)
{
    why_system::write_line(stream, line->text, line->length);
}

}  // namespace verprobe
