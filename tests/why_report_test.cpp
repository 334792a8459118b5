// vpwhy in-process over the scripted platform: the table's reports, a read
// failing, the heap refusing, and the form of every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "fake_why_system.h"
#include "why_cases.h"
#include "vpwhy/why_report.h"

namespace {

// What one in-process run of vpwhy gave: its return value and what it wrote to each stream.
struct Answer {
    int status;
    std::string output;
    std::string errors;
};

// vpwhy with words on the scripted file, as the Linux program runs it; a
// file that is not there records refusal when opened.
Answer run_vpwhy(const std::string &bytes, bool exists, const std::vector<std::string> &words,
                 verprobe::platform::Failure refusal = fake::Platform().open_refusal)
{
    // Resets the scripted platform and the fake system before each run, so no file, refusal or
    // output carries over from an earlier case.
    fake::Platform &p = fake::reset();
    p.file = bytes;
    p.file_exists = exists;
    p.open_refusal = refusal;
    fake_why::reset();
    std::vector<const char *> pointers;
    for (const std::string &w : words)
        pointers.push_back(w.c_str());
    // Only the words are passed, with no program name in front, so an empty list means the default
    // game.con.
    int status = verprobe::vpwhy_main(static_cast<int>(pointers.size()), pointers.data(), false);
    // Checked after every run, including refused opens and usage errors: each open is matched by a
    // close, and no heap block is still held.
    EXPECT_EQ(p.opens, p.closes);
    EXPECT_EQ(p.blocks_held, 0);
    return Answer{status, fake_why::system().output, fake_why::system().errors};
}

Answer run_case(const WhyCase &c)
{
    const EndToEndCase &f = c.file;
    verprobe::platform::Failure refusal = fake::Platform().open_refusal;
    // A fixture stored as a directory gets the directory refusal, and every other fixture gets the
    // default refusal.
    if (f.stored_as_directory)
        refusal = {verprobe::platform::kDirectory, 0};
    // The file exists only when the fixture stores one and not as a directory. MISSING has no
    // stored name, so its open is refused.
    return run_vpwhy(f.bytes, !f.stored_name.empty() && !f.stored_as_directory,
                     words_of(f.arguments), refusal);
}

// Plain ASCII and at most 79 columns, however long the name and the text.
void expect_plain_lines(const std::string &report, const std::string &what)
{
    size_t start = 0;
    // Walks the report one LF-terminated line at a time. An empty report, as after a usage error,
    // has no lines and passes.
    for (size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = report.substr(start, end - start);
        EXPECT_LE(line.size(), 79u) << what << ": " << line;
        for (unsigned char c : line)
            EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << what << ": " << line;
    }
    // Start reaches the report's end only when the report is empty or ends with LF.
    EXPECT_EQ(start, report.size()) << what << ": the last line has no line end";
}

TEST(WhyReport, EveryFixtureGivesItsReport)
{
    for (const WhyCase &c : why_cases()) {
        // /? is left out, and so is any case not made for Linux, which covers the device names.
        if (c.slash_help || !(c.systems & kLinux))
            continue;
        Answer answer = run_case(c);
        EXPECT_EQ(answer.status, c.file.status) << c.file.name;
        EXPECT_EQ(answer.output, c.report) << c.file.name;
        expect_plain_lines(answer.output, c.file.name);
        EXPECT_EQ(answer.errors, c.errors) << c.file.name;
    }
}

TEST(WhyReport, LongNamesAndTextsAreShortened)
{
    // The \x01 byte and 200 x's test that a name is shortened and that its control byte never
    // reaches the output raw.
    const std::string name = "a-settings-folder/with-a-long-name/game\x01" + std::string(200, 'x') + ".con";
    const std::string near = " Velkorand Version 1." + std::string(240, '4') + "\t\r\n";
    Answer answer = run_vpwhy(near + std::string(300, '\xff') + "\r\n" + "Velkorand Version 1.4\r\n",
                              true, {name});
    EXPECT_EQ(answer.status, 1);
    expect_plain_lines(answer.output, "long name");
    EXPECT_NE(answer.output.find("...xxxxxxx"), std::string::npos) << answer.output;
    EXPECT_NE(answer.output.find(":1: near miss (blank before, version 1.4444444...)\n"),
              std::string::npos) << answer.output;
    EXPECT_NE(answer.output.find(":3: the version line (byte 566): version 1.4 (status 1)"),
              std::string::npos) << answer.output;
}

TEST(WhyReport, ReadFailureIsNamedWithItsLine)
{
    // The second 512-byte read fails: the probe has the first 10 lines.
    std::string text;
    // 40 lines of 22 bytes give 880 bytes, so the version line is never reached by the first read.
    // 512 bytes hold 23 whole lines (506 bytes).
    for (int i = 0; i < 40; i++)
        text += "; a line of settings\r\n";  // 22 bytes
    fake::Platform &p = fake::reset();
    (void)p;
    fake::platform().file = text + "Velkorand Version 1.4\r\n";
    fake::platform().fail_read_at = 2;
    fake_why::reset();
    const char *none[] = {nullptr};
    EXPECT_EQ(verprobe::vpwhy_main(0, none, false), 0);
    // 512 bytes hold 23 whole lines; line 24 was being gathered.
    EXPECT_EQ(fake_why::system().output,
              std::string("game.con:24: a read failed: ") + fake_why::kReadError + "\n"
              "game.con: no marker line before the failure: not version 1.4 (status 0)\n");
}

// The platform's record of a refused open, in the report's words.
TEST(WhyReport, OpenRefusalIsToldFromThePlatformsRecord)
{
    namespace platform = verprobe::platform;
    const std::string no = "not version 1.4 (status 0)\n";
    const struct {
        platform::Failure refusal;
        std::string report;
    } cases[] = {
        {{platform::kOpenRefused, fake::kNoSuchFileCode}, "game.con: no such file: " + no},
        {{platform::kDirectory, 0}, "game.con: a directory, not a file: " + no},
        {{platform::kNotAFile, 0x80}, "game.con: a device, not a file: " + no},
        {{platform::kOpenRefused, 13}, "game.con: cannot be opened: error 13\ngame.con: " + no},
    };
    for (const auto &c : cases) {
        // The file is marked absent, so the scripted refusal alone decides the report.
        Answer answer = run_vpwhy("Velkorand Version 1.4\r\n", false, {}, c.refusal);
        EXPECT_EQ(answer.status, 0) << c.report;
        EXPECT_EQ(answer.output, c.report);
    }
}

TEST(WhyReport, HeapRefusingIsNamed)
{
    // The heap refuses before anything is read, so the verdict names the buffer, and the version
    // line in the file has no effect.
    fake::reset().heap_refuses = true;
    fake::platform().file = "Velkorand Version 1.4\r\n";
    fake_why::reset();
    const char *none[] = {nullptr};
    EXPECT_EQ(verprobe::vpwhy_main(0, none, false), 0);
    EXPECT_EQ(fake_why::system().output,
              "game.con: no memory for the reader's buffer: not version 1.4 (status 0)\n");
}

}  // namespace
