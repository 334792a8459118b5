// VPWHY.COM's entry, called by the shared start-up (start.S) once the CPU
// and the memory block have been checked: its words from the command tail.
#include "../why_report.h"
#include "../why_words.h"

// The command tail: a length byte at PSP:80h, then the text, which DOS
// ends with a CR (the tail's last byte is at PSP:FFh).
extern "C" uint8_t program_main()
{
    char *tail;
    asm("" : "=r"(tail) : "0"(0x80));  // an address the compiler must not judge
    unsigned length = static_cast<uint8_t>(tail[0]) < 126 ? static_cast<uint8_t>(tail[0]) : 126;
    tail[1 + length] = '\0';
    static char text[128];
    const char *words[2];
    int count = verprobe::split_words(tail + 1, text, sizeof text, words, 2);
    return verprobe::vpwhy_main(count, words, true);
}
