// vpwhy's system part on DOS: the report through int 21h 40h (CR LF line
// ends), and the words for the platform's record of a failure: DOS's own
// error codes, or a device. Linked beside the probe's DOS calls.
#include "../why_system.h"
#include "../why_text.h"
#include "../../platform/dos/dos_call.h"

namespace verprobe {
namespace why_system {

// Writes length bytes of text through int 21h 40h (the line end: a second call).
static void write_bytes(Stream stream, const char *text, uint16_t length)
{
    DosRegisters r = {0x4000, static_cast<uint16_t>(stream == kStandardError ? 2 : 1), length,
                      dos_address(text)};
    dos_call(&r);
}

void write_line(Stream stream, const char *text, uint16_t length)
{
    write_bytes(stream, text, length);
    write_bytes(stream, "\r\n", 2);
}

const char *name_opened(const char *name)
{
    return name;  // DOS itself ignores letter case
}

// 4300h: whether name is a directory (attribute bit 4).
static bool is_directory(const char *name)
{
    DosRegisters r = {0x4300, 0, 0, dos_address(name)};
    return !dos_call(&r) && (r.cx & 0x10) != 0;
}

// Each of DOS's error codes that a read or an open can meet: its code as
// a byte, then its words.
static const char kDosErrors[] =
    "\x02" "file not found\0" "\x03" "path not found\0" "\x04" "too many open files\0"
    "\x05" "access denied\0" "\x06" "invalid handle\0" "\x0f" "invalid drive\0"
    "\x15" "drive not ready\0" "\x1e" "read fault\0" "\x1f" "general failure\0"
    "\x20" "sharing violation\0";

// reason: capacity bytes, at least 16 ("DOS error " and five digits).
static void describe_dos_error(uint16_t code, char *reason, uint16_t capacity)
{
    for (const char *error = kDosErrors; *error != '\0'; error += text_length(error) + 1) {
        if (static_cast<uint8_t>(*error) == code) {
            copy_text(error + 1, reason, capacity);
            return;
        }
    }
    copy_words_and_number("DOS error ", code, reason, capacity);
}

const uint16_t kFileNotFound = 2, kPathNotFound = 3, kAccessDenied = 5;

OpenFailure explain_open_failure(const platform::Failure &failure, const char *name,
                                 char *reason, uint16_t capacity)
{
    uint16_t code = static_cast<uint16_t>(failure.code);
    if (failure.reason == platform::kNotAFile) {
        copy_text("a device", reason, capacity);
        return kNotAFile;
    }
    if (failure.reason == platform::kDirectory)
        return kDirectory;
    if (code == kFileNotFound || code == kPathNotFound)
        return kNoSuchFile;
    // DOS refuses to open a directory with "access denied", as it refuses
    // a file it will not share: only the name's attributes tell them apart.
    if (code == kAccessDenied && is_directory(name))
        return kDirectory;
    describe_dos_error(code, reason, capacity);
    return kOpenRefused;
}

void describe_read_failure(const platform::Failure &failure, char *reason, uint16_t capacity)
{
    describe_dos_error(static_cast<uint16_t>(failure.code), reason, capacity);
}

}  // namespace why_system
}  // namespace verprobe
