// vpwhy.exe's entry: its words from GetCommandLineA. No C runtime: the
// program starts here and ends with ExitProcess.
#include <windows.h>

#include "../why_report.h"

// The words after the program's name, split at blanks and tabs; a pair of
// double quotes keeps blanks in a word and is dropped.
static int split_words(const char *command_line, char *text, const char **words, int room)
{
    const char *at = command_line;
    bool quoted = false;
    for (; *at != '\0' && (quoted || (*at != ' ' && *at != '\t')); at++) {
        if (*at == '"')
            quoted = !quoted;
    }
    int count = 0;
    for (;;) {
        while (*at == ' ' || *at == '\t')
            at++;
        if (*at == '\0')
            return count;
        if (count < room)
            words[count] = text;
        count++;
        for (quoted = false; *at != '\0' && (quoted || (*at != ' ' && *at != '\t')); at++) {
            if (*at == '"')
                quoted = !quoted;
            else
                *text++ = *at;
        }
        *text++ = '\0';
    }
}

extern "C" void program_start()
{
    static char text[32768];
    const char *words[2] = {nullptr, nullptr};
    int count = split_words(GetCommandLineA(), text, words, 2);
    ExitProcess(verprobe::vpwhy_main(count, words, true));
}
