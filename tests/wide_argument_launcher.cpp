// WIDEARG <count> <program>: runs program through CreateProcessW with one
// argument of count characters U+6F22 (a CJK ideograph: two bytes in a
// double-byte ANSI code page such as 932), waits for it, and prints on
// one line "ACP <the ANSI code page> EXIT <its exit code>". Ends with the
// program's exit code, or 99 when it could not run it. No C runtime: the
// program starts at launcher_start and uses kernel32 alone.
#include <windows.h>

namespace {

const wchar_t kWideCharacter = 0x6F22;
// A Windows command line holds at most 32,767 UTF-16 units.
const DWORD kCommandLineUnits = 32768;

wchar_t g_command_line[kCommandLineUnits];

void write_text(const char *text)
{
    DWORD length = 0, written;
    while (text[length] != '\0')
        length++;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, nullptr);
}

void write_number(const char *label, DWORD value)
{
    char digits[16];
    char *at = digits + sizeof digits - 1;
    *at = '\0';
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    write_text(label);
    write_text(at);
}

bool blank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The next blank-separated word of line from *at (no quotes: the tests
// name plain paths), its end set to a zero.
wchar_t *next_word(wchar_t **at)
{
    while (blank(**at))
        ++*at;
    if (**at == L'\0')
        return nullptr;
    wchar_t *word = *at;
    while (**at != L'\0' && !blank(**at))
        ++*at;
    if (**at != L'\0')
        *(*at)++ = L'\0';
    return word;
}

// This program's own name, quoted or not, passed over.
wchar_t *after_program_name(wchar_t *line)
{
    bool quoted = false;
    for (; *line != L'\0' && (quoted || !blank(*line)); line++) {
        if (*line == L'"')
            quoted = !quoted;
    }
    return line;
}

DWORD run(wchar_t *arguments)
{
    wchar_t *count_text = next_word(&arguments);
    wchar_t *program = next_word(&arguments);
    if (count_text == nullptr || program == nullptr)
        return 99;
    DWORD count = 0;
    for (wchar_t *c = count_text; *c != L'\0'; c++)
        count = count * 10 + static_cast<DWORD>(*c - L'0');
    DWORD at = 0;
    g_command_line[at++] = L'"';
    for (wchar_t *c = program; *c != L'\0' && at < kCommandLineUnits - 4; c++)
        g_command_line[at++] = *c;
    g_command_line[at++] = L'"';
    g_command_line[at++] = L' ';
    for (DWORD i = 0; i < count && at < kCommandLineUnits - 1; i++)
        g_command_line[at++] = kWideCharacter;
    g_command_line[at] = L'\0';

    // Static, so zeroed without a call to memset, which nothing provides.
    static STARTUPINFOW startup;
    startup.cb = sizeof startup;
    static PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, g_command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 99;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace

extern "C" void launcher_start()
{
    DWORD code = run(after_program_name(GetCommandLineW()));
    write_number("ACP ", GetACP());
    write_number(" EXIT ", code);
    write_text("\r\n");
    ExitProcess(code);
}
