// What every test file shares: the marker lines as a DOS file holds them,
// runs of bytes, the fixtures more than one test needs, and the names of
// table cases. The marker texts themselves come from version_probe.h only.
#ifndef VERPROBE_TESTS_TEST_SUPPORT_H
#define VERPROBE_TESTS_TEST_SUPPORT_H

#include <stddef.h>

#include <initializer_list>
#include <string>

#include "version_probe.h"

namespace support {

// A marker without its line feed ("Velkorand Version 1.4").
inline std::string marker_text(const char *marker_line)
{
    std::string text = marker_line;
    text.pop_back();
    return text;
}

// A marker line as a DOS file holds it: the text, CR, LF.
inline std::string dos_line(const char *marker_line)
{
    return marker_text(marker_line) + "\r\n";
}

inline const std::string kVersionCrLf = dos_line(verprobe::kVersionLine);
inline const std::string kStopCrLf = dos_line(verprobe::kStopLine);

// text with the case of the letters at the given offsets switched.
inline std::string case_toggled(std::string text, std::initializer_list<size_t> offsets)
{
    for (size_t at : offsets)
        text[at] ^= 0x20;
    return text;
}

inline std::string upper_case(std::string text)
{
    for (char &c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// n bytes of c.
inline std::string bytes(size_t n, char c = 'x')
{
    return std::string(n, c);
}

inline std::string repeat(const std::string &text, int times)
{
    std::string out;
    while (times-- > 0)
        out += text;
    return out;
}

// Raw 513-byte blocks, each a full piece of 255 bytes and its LF, then 255
// more bytes and CR LF: every 512-byte read ends on the CR, whose LF comes
// as the look-ahead byte.
inline std::string lines_with_split_line_ends(int blocks)
{
    return repeat(bytes(255, '=') + "\n" + bytes(255, '-') + "\r\n", blocks);
}

// A table case's name as a test name: its description, every character
// that is not a letter or digit made '_'. For INSTANTIATE_TEST_SUITE_P
// over cases with a `what` field.
inline std::string identifier(const char *what)
{
    std::string name;
    for (const char *p = what; *p; p++) {
        char c = *p;
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += keep ? c : '_';
    }
    return name;
}

template <typename ParamInfo>
std::string case_name(const ParamInfo &info)
{
    return identifier(info.param.what);
}

}  // namespace support

#endif
