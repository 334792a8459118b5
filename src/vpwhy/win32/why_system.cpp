// vpwhy's system part on Windows: the report through WriteFile to the
// standard handles (CR LF line ends), and the words for the platform's
// record of a failure: the system's own text for an error, in English.
#include <windows.h>

#include "../why_system.h"
#include "../why_text.h"

namespace verprobe {
namespace why_system {

void write_line(Stream stream, const char *text, uint16_t length)
{
    char line[256 + 2];
    if (length > 256)
        length = 256;
    for (uint16_t i = 0; i < length; i++)
        line[i] = text[i];
    line[length++] = '\r';
    line[length++] = '\n';
    DWORD written;
    WriteFile(GetStdHandle(stream == kStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE),
              line, length, &written, nullptr);
}

const char *name_opened(const char *name)
{
    return name;  // Windows itself ignores letter case
}

// Plain ASCII that a report line shows as it is.
static bool printable(const char *text, DWORD length)
{
    for (DWORD i = 0; i < length; i++) {
        if (text[i] < 0x20 || text[i] > 0x7E)
            return false;
    }
    return true;
}

// The system's words for error in English (the report is ASCII, and a
// message in the user's language would come out as \xNN bytes), without
// the line end and full stop it ends with; "Windows error N" where there
// are none in English.
static void describe_error(DWORD error, char *reason, uint16_t capacity)
{
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reason, capacity, nullptr);
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' ||
                          reason[length - 1] == ' ' || reason[length - 1] == '.'))
        length--;
    if (length > 0 && printable(reason, length)) {
        reason[length] = '\0';
        return;
    }
    copy_words_and_number("Windows error ", error, reason, capacity);
}

// Whether Windows takes name for a device (NUL, CON, COM1): the full path
// it makes of a device name is \\.\NAME. Worked out from the name alone;
// no file is looked at.
static bool names_a_device(const char *name)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(name, sizeof full, full, nullptr);
    return length > 4 && length < sizeof full && full[0] == '\\' && full[1] == '\\' &&
           full[2] == '.' && full[3] == '\\';
}

static bool is_directory(const char *name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

OpenFailure explain_open_failure(const platform::Failure &failure, const char *name,
                                 char *reason, uint16_t capacity)
{
    DWORD code = failure.code;
    // CON without a console to open, or a serial port in use, is refused
    // by the open itself: still a device.
    if (failure.reason == platform::kNotAFile || names_a_device(name)) {
        bool pipe = failure.reason == platform::kNotAFile && code == FILE_TYPE_PIPE;
        copy_text(pipe ? "a pipe" : "a device", reason, capacity);
        return kNotAFile;
    }
    if (failure.reason == platform::kDirectory)
        return kDirectory;
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return kNoSuchFile;
    // Windows refuses to open a directory as a file with "access denied",
    // as it refuses a file the user may not read: only the name's
    // attributes tell them apart.
    if (code == ERROR_ACCESS_DENIED && is_directory(name))
        return kDirectory;
    describe_error(code, reason, capacity);
    return kOpenRefused;
}

void describe_read_failure(const platform::Failure &failure, char *reason, uint16_t capacity)
{
    describe_error(failure.code, reason, capacity);
}

}  // namespace why_system
}  // namespace verprobe
