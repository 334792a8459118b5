// vpwhy's system part on DOS: the report through int 21h 40h (CR LF line
// ends), and DOS's own error codes in words. Linked beside the probe's DOS
// calls.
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

// A DOS function of int 21h on name: the carry flag, AX and CX after it.
static bool call_on_name(uint16_t function, const char *name, uint16_t *ax, uint16_t *cx)
{
    DosRegisters r = {function, 0, 0, dos_address(name)};
    bool carry = dos_call(&r);
    *ax = r.ax;
    *cx = r.cx;
    return !carry;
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

OpenFailure explain_open_failure(const char *name, char *reason, uint16_t capacity)
{
    uint16_t ax, attributes;
    OpenFailure failure = kOpenRefused;
    if (!call_on_name(0x4300, name, &ax, &attributes)) {  // get the attributes
        if (ax == 2 || ax == 3)
            failure = kNoSuchFile;
    } else if (attributes & 0x10) {
        return kDirectory;
    } else if (call_on_name(0x3D00, name, &ax, &attributes)) {  // open, as the probe does
        DosRegisters close = {0x3E00, ax, 0, 0};
        dos_call(&close);
        return kNoMemory;  // it opens: the reader's buffer was what failed
    }
    describe_dos_error(ax, reason, capacity);
    return failure;
}

void forget_error()
{
    // DOS keeps only the last error, and nothing clears it.
}

bool last_error(char *reason, uint16_t capacity)
{
    // Get extended error information: AX, the code of the last failure.
    // It changes BX, CX, DX, SI, DI, BP, DS and ES (dos_call keeps the last five).
    DosRegisters r = {0x5900, 0, 0, 0};
    dos_call(&r);
    uint16_t code = r.ax;
    if (code == 0)
        return false;
    describe_dos_error(code, reason, capacity);
    return true;
}

}  // namespace why_system
}  // namespace verprobe
