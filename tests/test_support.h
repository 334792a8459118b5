// What every test file shares: the marker lines as a DOS file holds them,
// runs of bytes, the fixtures more than one test needs, and the names of
// table cases.
#ifndef VERPROBE_TESTS_TEST_SUPPORT_H
#define VERPROBE_TESTS_TEST_SUPPORT_H

#include <stddef.h>

#include <initializer_list>
#include <string>

namespace support {

// The two marker lines (without their line end) and the file's name,
// spelled out here for every test and never taken from the program's own
// constants: a slip in the program's spelling then shows as a failure.
// tests/markers.sh spells them for the scripts.
inline const std::string kVersionText = "Velkorand Version 1.4";
inline const std::string kStopText = "Velkorand GAME.CON file.";
inline const std::string kGameFile = "game.con";

// The marker lines as the probe compares them: the text and a line feed.
inline const std::string kVersionLf = kVersionText + "\n";
inline const std::string kStopLf = kStopText + "\n";

// The marker lines as a DOS file holds them: the text, CR, LF.
inline const std::string kVersionCrLf = kVersionText + "\r\n";
inline const std::string kStopCrLf = kStopText + "\r\n";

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
