#include "end_to_end_cases.h"

#include "test_support.h"

namespace {

using support::case_toggled;

const std::string &kVersion = support::kVersionText;
const std::string &kStop = support::kStopText;
const std::string &kGameFile = support::kGameFile;

// text with one byte put in its middle.
std::string inserted_midway(const std::string &text, char byte)
{
    return text.substr(0, text.size() / 2) + byte + text.substr(text.size() / 2);
}

// DOS text lines, none of them a marker, of exactly size bytes (size >= 2).
std::string filler_lines(size_t size)
{
    const std::string line = "; a line of settings, not a marker\r\n";
    std::string text;
    while (text.size() + line.size() + 2 <= size)
        text += line;
    return text + std::string(size - text.size() - 2, '#') + "\r\n";
}

EndToEndCase file(const std::string &name, const std::string &bytes, int status)
{
    return EndToEndCase{name, bytes, kGameFile, "", status};
}

std::vector<EndToEndCase> make_cases()
{
    std::vector<EndToEndCase> cases = {
        {"MISSING", "", "", "", 0},
        file("EMPTY", "", 0),
        file("BLANKS", "\r\n\r\n\n", 0),
        file("CRLF", kVersion + "\r\n", 1),
        file("LF", kVersion + "\n", 1),
        file("CRCRLF", kVersion + "\r\r\n", 1),
        file("CRINSIDE", inserted_midway(kVersion, '\r') + "\r\n", 1),
        file("BEFORE", "[game]\r\n" + kVersion + "\r\n" + kStop + "\r\n", 1),
        file("STOPFRST", kStop + "\r\n" + kVersion + "\r\n", 0),
        file("STOPONLY", kStop + "\r\n", 0),
        // Lines that only look like the stop line do not stop the scan: the
        // version line after them still counts.
        file("STOPSHRT", kStop.substr(0, kStop.size() - 1) + "\r\n" + kVersion + "\r\n", 1),
        file("STOPLONG", kStop + ".\r\n" + kVersion + "\r\n", 1),
        file("STOPSP", kStop + " \r\n" + kVersion + "\r\n", 1),
        file("STOPLEAD", " " + kStop + "\r\n" + kVersion + "\r\n", 1),
        file("STOPCASE", case_toggled(kStop, {kStop.size() - 2}) + "\r\n" + kVersion + "\r\n", 1),
        file("STOPCUT", kStop + std::string(300, '-') + "\r\n" + kVersion + "\r\n", 1),
        file("NOLF", "intro\r\n" + kVersion, 0),
        file("NOLFCR", "intro\r\n" + kVersion + "\r", 0),
        file("TRAILSP", kVersion + " \r\n", 0),
        file("TRAILTAB", kVersion + "\t\r\n", 0),
        file("LEADSP", " " + kVersion + "\r\n", 0),
        file("CASE", case_toggled(kVersion, {kVersion.find(' ') + 1}) + "\r\n", 0),
        file("LONGER", kVersion + ".1\r\n", 0),
        file("OTHERVER", kVersion.substr(0, kVersion.size() - 1) + "3\r\n", 0),
        file("LATER", "x\r\n" + kVersion + " \r\n" + kVersion + "\r\n", 1),
        file("NULEND", kVersion + std::string(1, '\0') + "\r\n", 0),
        file("NULFRONT", std::string(1, '\0') + kVersion + "\r\n", 0),
        file("OFF255", std::string(255, '=') + kVersion + "\r\n", 1),
        file("OFF510", std::string(510, '=') + kVersion + "\r\n", 1),
        file("OFF254", std::string(254, '=') + kVersion + "\r\n", 0),
        file("OFF256", std::string(256, '=') + kVersion + "\r\n", 0),
        // 255 bytes once the carriage returns are gone.
        file("OFF255CR", std::string(100, '=') + std::string(9, '\r') +
                             std::string(155, '=') + kVersion + "\r\n", 1),
        file("CTRLZ", "intro\r\n\x1a" + kVersion + "\r\n", 0),
        file("CTRLZMID", inserted_midway(kVersion, '\x1a') + "\r\n", 0),
        file("CTRLZEND", kVersion + "\r\n\x1a" + kStop + "\r\n", 1),
        // A CR ends the read, behind the Ctrl-Z: no look-ahead read.
        file("CTRLZCR", kVersion + "\r\n\x1a" + "x\r", 1),
        file("BYTEFF", "\xff\xfe\x80\r\n" + kVersion + "\r\n", 1),
        // The version line's CR at offset 511, its LF at 512.
        file("CRAT511", filler_lines(490) + kVersion + "\r\n", 1),
        // The version line's CR first in the second read, its LF after it.
        file("CRAT512", filler_lines(491) + kVersion + "\r\n", 1),
        file("STOP511", filler_lines(487) + kStop + "\r\n" + kVersion + "\r\n", 0),
        file("BIG", filler_lines(70000) + kVersion + "\r\n", 1),
        file("BIGSTOP", filler_lines(70000) + kStop + "\r\n" + kVersion + "\r\n", 0),
        file("BIGNONE", filler_lines(70000), 0),
        {"UPPER", kVersion + "\r\n", support::upper_case(kGameFile), "", 1},
        {"MIXED", kVersion + "\r\n", case_toggled(kGameFile, {0, 5}), "", 1},  // Game.Con
        {"ARGS", kVersion + "\r\n", kGameFile, "/? " + kGameFile, 1},
        {"ARGSSTOP", kStop + "\r\n", kGameFile, "1 x", 0},
        {"ARGSNONE", "", "", kGameFile, 0},
        // Under a command interpreter, game.con held open by the input's
        // redirection: under Windows, for reading only, sharing reading
        // alone, so an open asking to write is refused. Elsewhere two words
        // the probe passes over.
        {"HELD", kVersion + "\r\n", kGameFile, "< " + kGameFile, 1},
        {"GAMEDIR", "", kGameFile, "", 0, true},
    };
    return cases;
}

}  // namespace

const std::vector<EndToEndCase> &end_to_end_cases()
{
    static const std::vector<EndToEndCase> cases = make_cases();
    return cases;
}
