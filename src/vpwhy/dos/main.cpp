// VPWHY.COM's entry, called by the shared start-up (start.S) once the CPU
// and the memory block have been checked: its words from the command tail.
#include "../why_report.h"

// The command tail: a length byte at PSP:80h, then the text, which DOS
// ends with a CR (the tail's last byte is at PSP:FFh). Split in place into
// words at blanks and tabs.
extern "C" uint8_t program_main()
{
    char *tail;
    asm("" : "=r"(tail) : "0"(0x80));  // an address the compiler must not judge
    unsigned length = static_cast<uint8_t>(tail[0]) < 126 ? static_cast<uint8_t>(tail[0]) : 126;
    char *text = tail + 1;
    text[length] = '\0';
    const char *words[2] = {nullptr, nullptr};
    int count = 0;
    bool in_word = false;
    for (char *c = text; *c != '\0'; c++) {
        bool blank = *c == ' ' || *c == '\t' || *c == '\r';
        if (blank)
            *c = '\0';
        else if (!in_word && count++ < 2)
            words[count - 1] = c;
        in_word = !blank;
    }
    return verprobe::vpwhy_main(count, words, true);
}
