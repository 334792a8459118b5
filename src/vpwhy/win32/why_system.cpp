// vpwhy's system part on Windows: the report through WriteFile to the
// standard handles (CR LF line ends), and the system's own text for an
// error.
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

// The system's words for error, without the line end and full stop it ends with.
static void describe_error(DWORD error, char *reason, uint16_t capacity)
{
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reason, capacity, nullptr);
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' ||
                          reason[length - 1] == ' ' || reason[length - 1] == '.'))
        length--;
    if (length > 0) {
        reason[length] = '\0';
        return;
    }
    copy_words_and_number("Windows error ", error, reason, capacity);
}

OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity)
{
    DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        describe_error(error, reason, capacity);
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kNoSuchFile
                                                                               : kOpenRefused;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return kDirectory;
    // Opened as the probe opens it.
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        describe_error(GetLastError(), reason, capacity);
        return kOpenRefused;
    }
    CloseHandle(file);
    return kNoMemory;  // it opens: the reader's buffer was what failed
}

void forget_error()
{
    SetLastError(0);
}

bool last_error(char *reason, uint16_t capacity)
{
    DWORD error = GetLastError();
    if (error == 0)
        return false;
    describe_error(error, reason, capacity);
    return true;
}

}  // namespace why_system
}  // namespace verprobe
