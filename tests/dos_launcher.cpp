#include "dos_launcher.h"

struct ExecBlock {
    uint16_t environment;  // 0: a copy of the launcher's
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
} __attribute__((packed));

// tests/launcher_start.S: int 21h 4B00h with every register kept.
extern "C" uint16_t launcher_exec(const char *program, const ExecBlock *block);

namespace launcher {

uint16_t run_program(const char *program, const char *tail)
{
    // As DOS keeps it at PSP 80h: its length, its text, a CR.
    static char command_tail[128];
    static const uint8_t blank_fcb[16] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          ' ', ' ', ' '};
    uint8_t length = 0;
    while (tail[length] != '\0' && length < 126) {
        command_tail[1 + length] = tail[length];
        length++;
    }
    command_tail[0] = static_cast<char>(length);
    command_tail[1 + length] = '\r';
    uint16_t cs = code_segment();
    ExecBlock block = {0,
                       static_cast<uint16_t>(reinterpret_cast<uintptr_t>(command_tail)), cs,
                       static_cast<uint16_t>(reinterpret_cast<uintptr_t>(blank_fcb)), cs,
                       static_cast<uint16_t>(reinterpret_cast<uintptr_t>(blank_fcb)), cs};
    return launcher_exec(program, &block);
}

uint8_t child_errorlevel()
{
    uint16_t ax = 0x4d00;
    asm volatile("int $0x21" : "+a"(ax) : : "memory", "cc");
    return static_cast<uint8_t>(ax);
}

uint16_t code_segment()
{
    uint16_t cs;
    asm("movw %%cs, %0" : "=r"(cs));
    return cs;
}

uint32_t get_vector(uint8_t number)
{
    uint16_t ax = static_cast<uint16_t>(0x3500 | number), bx, segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
                 : "+a"(ax), "=r"(segment), "=b"(bx) : : "memory", "cc");
    return uint32_t(segment) << 16 | bx;
}

void set_vector(uint8_t number, uint32_t address)
{
    uint16_t ax = static_cast<uint16_t>(0x2500 | number);
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax)
                 : "r"(static_cast<uint16_t>(address >> 16)),
                   "d"(static_cast<uint16_t>(address))
                 : "memory", "cc");
}

uint32_t own_address(void (*code)())
{
    return uint32_t(code_segment()) << 16 |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(code));
}

// --- The command line: PSP offset 80h holds its length, 81h its text ----

static uint8_t tail_read;  // bytes of the tail already taken

static const char *command_line()
{
    uintptr_t tail_address = 0x80;
    asm("" : "+r"(tail_address));  // a plain address in the PSP, not an object
    return reinterpret_cast<const char *>(tail_address);
}

bool next_argument(char *word, size_t size)
{
    const char *tail = command_line();
    const char *p = tail + 1 + tail_read, *end = tail + 1 + static_cast<uint8_t>(tail[0]);
    while (p < end && *p == ' ')
        p++;
    size_t length = 0;
    for (; p < end && *p != ' ' && *p != '\r' && length + 1 < size; p++)
        word[length++] = *p;
    word[length] = '\0';
    tail_read = static_cast<uint8_t>(p - (tail + 1));
    return length > 0;
}

void rest_of_command_line(char *text, size_t size)
{
    const char *tail = command_line();
    const char *p = tail + 1 + tail_read, *end = tail + 1 + static_cast<uint8_t>(tail[0]);
    size_t length = 0;
    for (; p < end && *p != '\r' && length + 1 < size; p++)
        text[length++] = *p;
    text[length] = '\0';
}

// --- The report line -----------------------------------------------------

static char line[200];
static uint16_t line_length;

static void write_stdout(const char *text, uint16_t count)
{
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax) : "b"(1), "c"(count), "d"(text) : "memory", "cc");
}

void put(const char *text)
{
    while (*text != '\0' && line_length < sizeof line)
        line[line_length++] = *text++;
}

void put_number(uint32_t value, uint32_t base, int min_digits)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0 || count < min_digits);
    while (count > 0 && line_length < sizeof line)
        line[line_length++] = digits[--count];
}

void put_field(const char *name, uint32_t value, uint32_t base, int min_digits)
{
    put(" ");
    put(name);
    put(" ");
    put_number(value, base, min_digits);
}

uint8_t finish_line(uint8_t status)
{
    put("\r\n");
    write_stdout(line, line_length);
    return status;
}

uint8_t setup_failed(const char *what)
{
    put(" SETUP ");
    put(what);
    return finish_line(2);
}

}  // namespace launcher
