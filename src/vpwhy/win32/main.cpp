// vpwhy.exe's entry: its words from GetCommandLineA. No C runtime: the
// program starts here and ends with ExitProcess.
#include <windows.h>

#include "../why_report.h"
#include "../why_words.h"

// A command line holds at most 32,767 UTF-16 units, which the ANSI code
// page may make longer: a word that does not fit is not kept. None that
// does not fit here could be opened through CreateFileA.
static char g_words_text[32768];

extern "C" void program_start()
{
    const char *words[2];
    int count = verprobe::split_words(verprobe::after_first_word(GetCommandLineA()),
                                      g_words_text, sizeof g_words_text, words, 2);
    ExitProcess(verprobe::vpwhy_main(count, words, true));
}
