#include "why_text.h"

namespace verprobe {

// A name longer than this is shown by its end: the messages need the room.
const uint16_t kNameColumns = 24;

static char g_text[kReportColumns];
static unsigned g_length;

unsigned text_length(const char *text)
{
    unsigned length = 0;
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

unsigned line_room()
{
    return kReportColumns - g_length;
}

static void add_char(char c)
{
    if (g_length < kReportColumns)
        g_text[g_length++] = c;
}

void line_add(const char *text)
{
    while (*text != '\0')
        add_char(*text++);
}

char *number_text(uint32_t number, char *end)
{
    *end = '\0';
    do {
        *--end = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    return end;
}

void copy_text(const char *from, char *to, uint16_t capacity)
{
    uint16_t i = 0;
    for (; from[i] != '\0' && i + 1 < capacity; i++)
        to[i] = from[i];
    to[i] = '\0';
}

void copy_words_and_number(const char *words, uint32_t number, char *to, uint16_t capacity)
{
    copy_text(words, to, capacity);
    unsigned at = text_length(to);
    char digits[11];
    copy_text(number_text(number, digits + 10), to + at, static_cast<uint16_t>(capacity - at));
}

void line_add_number(uint32_t number)
{
    char digits[11];
    line_add(number_text(number, digits + 10));
}

static void add_text_bytes(const char *text, uint16_t columns)
{
    line_add_bytes(reinterpret_cast<const uint8_t *>(text), text_length(text), columns);
}

void line_add_format(const char *format, uint32_t number, const char *text)
{
    for (; *format != '\0'; format++) {
        if (*format == WHY_NUMBER[0])
            line_add_number(number);
        else if (*format == WHY_TEXT[0])
            line_add(text);
        else if (*format == WHY_BYTES[0])
            add_text_bytes(text, line_room());
        else
            add_char(*format);
    }
}

static bool printable(uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}

static unsigned shown_width(uint8_t byte)
{
    return printable(byte) ? 1 : 4;
}

static void add_shown(uint8_t byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (printable(byte)) {
        add_char(static_cast<char>(byte));
        return;
    }
    add_char('\\');
    add_char('x');
    add_char(kHex[byte >> 4]);
    add_char(kHex[byte & 15]);
}

void line_add_bytes(const uint8_t *bytes, unsigned length, unsigned columns)
{
    unsigned width = 0;
    for (unsigned i = 0; i < length; i++)
        width += shown_width(bytes[i]);
    unsigned head = length;  // bytes shown from the front
    unsigned tail = length;  // first byte shown after the "..."
    if (width > columns) {
        unsigned budget = columns > 3 ? columns - 3 : 0;
        unsigned used = 0;
        for (head = 0; used + shown_width(bytes[head]) <= budget / 2; head++)
            used += shown_width(bytes[head]);
        for (; tail > head && used + shown_width(bytes[tail - 1]) <= budget; tail--)
            used += shown_width(bytes[tail - 1]);
    }
    for (unsigned i = 0; i < length; i++) {
        if (i == head && head < tail) {
            line_add("...");
            i = tail;
        }
        if (i < length)
            add_shown(bytes[i]);
    }
}

void line_clear()
{
    g_length = 0;
}

void line_begin(const char *name, uint32_t line_number)
{
    line_clear();
    add_text_bytes(name, kNameColumns);
    line_add_format(line_number != 0 ? ":" WHY_NUMBER ": " : ": ", line_number, "");
}

void line_write(why_system::Stream stream)
{
    why_system::write_line(stream, g_text, g_length);
}

}  // namespace verprobe
