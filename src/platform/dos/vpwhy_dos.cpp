// vpwhy on DOS: the command tail at PSP:80h, the report through int 21h
// 40h (CR LF line ends), and DOS's own error codes in words. Linked beside
// the probe's DOS calls; the start-up is the probe's, calling
// vpwhy_dos_start instead.
#include "../../why_report.h"
#include "../../why_system.h"

namespace verprobe {
namespace why_system {

static void copy_text(const char *from, char *to, uint16_t capacity)
{
    uint16_t i = 0;
    for (; from[i] != '\0' && i + 1 < capacity; i++)
        to[i] = from[i];
    to[i] = '\0';
}

void write_line(Stream stream, const char *text, uint16_t length)
{
    static char line[256 + 2];
    if (length > 256)
        length = 256;
    for (uint16_t i = 0; i < length; i++)
        line[i] = text[i];
    line[length++] = '\r';
    line[length++] = '\n';
    uint16_t ax;
    asm volatile("int $0x21"
                 : "=a"(ax)
                 : "a"(0x4000), "b"(stream == kStandardError ? 2 : 1), "c"(length),
                   "d"(line)
                 : "memory", "cc");
}

void name_opened(const char *name, char *found, uint16_t capacity)
{
    copy_text(name, found, capacity);  // DOS itself ignores letter case
}

// A DOS function of int 21h on name: the carry flag, AX and CX after it.
static bool call_on_name(uint16_t function, const char *name, uint16_t *ax, uint16_t *cx)
{
    bool carry;
    asm volatile("int $0x21"
                 : "=a"(*ax), "=c"(*cx), "=@ccc"(carry)
                 : "a"(function), "c"(0), "d"(name)
                 : "memory");
    return !carry;
}

struct DosError {
    uint8_t code;
    const char *words;
};

static const DosError kDosErrors[] = {
    {2, "file not found"},      {3, "path not found"},
    {4, "too many open files"}, {5, "access denied"},
    {6, "invalid handle"},      {15, "invalid drive"},
    {21, "drive not ready"},    {30, "read fault"},
    {31, "general failure"},    {32, "sharing violation"},
};

static void describe_dos_error(uint16_t code, char *reason, uint16_t capacity)
{
    for (const DosError &error : kDosErrors) {
        if (error.code == code) {
            copy_text(error.words, reason, capacity);
            return;
        }
    }
    copy_text("DOS error ", reason, capacity);
    uint16_t at = 10;
    char digits[5];
    uint16_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code != 0);
    while (count > 0 && at + 1 < capacity)
        reason[at++] = digits[--count];
    reason[at] = '\0';
}

OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity)
{
    uint16_t ax, attributes;
    if (!call_on_name(0x4300, name, &ax, &attributes)) {  // get the attributes
        describe_dos_error(ax, reason, capacity);
        return ax == 2 || ax == 3 ? kNoSuchFile : kOpenRefused;
    }
    if (attributes & 0x10)
        return kDirectory;
    uint16_t unused;
    if (!call_on_name(0x3D00, name, &ax, &unused)) {  // open, as the probe does
        describe_dos_error(ax, reason, capacity);
        return kOpenRefused;
    }
    asm volatile("int $0x21" : "=a"(ax) : "a"(0x3E00), "b"(ax) : "memory", "cc");
    return kNoMemory;  // it opens: the reader's buffer was what failed
}

void forget_error()
{
    // DOS keeps only the last error, and nothing clears it.
}

bool last_error(char *reason, uint16_t capacity)
{
    // Get extended error information: AX, the code of the last failure.
    // It changes BX, CX, DX, SI, DI, BP, DS and ES.
    uint16_t code, bx = 0;
    asm volatile("pushw %%ds\n\tpushw %%es\n\tpushw %%bp\n\t"
                 "int $0x21\n\t"
                 "popw %%bp\n\tpopw %%es\n\tpopw %%ds"
                 : "=a"(code), "+b"(bx)
                 : "a"(0x5900)
                 : "cx", "dx", "si", "di", "memory", "cc");
    if (code == 0)
        return false;
    describe_dos_error(code, reason, capacity);
    return true;
}

}  // namespace why_system
}  // namespace verprobe

// The command tail: a length byte at PSP:80h, then the text, which DOS
// ends with a CR. Split here into words at blanks and tabs.
extern "C" uint8_t vpwhy_dos_start()
{
    const uint8_t *tail;
    asm("" : "=r"(tail) : "0"(0x80));  // an address the compiler must not judge
    static char text[128];
    uint8_t length = tail[0] < 127 ? tail[0] : 127;
    const char *words[2] = {nullptr, nullptr};
    int count = 0;
    bool in_word = false;
    for (uint8_t i = 0; i < length; i++) {
        char c = static_cast<char>(tail[1 + i]);
        if (c == '\r')
            break;
        bool blank = c == ' ' || c == '\t';
        text[i] = blank ? '\0' : c;
        if (!blank && !in_word && count++ < 2)
            words[count - 1] = &text[i];
        in_word = !blank;
    }
    return verprobe::vpwhy_main(count, words, true);
}
