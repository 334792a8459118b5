// The command line's split for the DOS and Windows programs: words kept
// only while they fit the buffer, never a byte past it, every word counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpwhy/why_words.h"

namespace {

const char kNotKept[] = "<not kept>";

struct SplitCase {
    const char *line;
    unsigned capacity;
    int count;
    std::vector<std::string> kept;  // the first two words, or kNotKept
};

TEST(WhyWords, SplitKeepsWhatFitsAndCountsTheRest)
{
    const SplitCase cases[] = {
        {"", 16, 0, {}},
        {"  \t ", 16, 0, {}},
        {"game.con", 16, 1, {"game.con"}},
        {"  a\tb  ", 16, 2, {"a", "b"}},
        {"a b c d", 16, 4, {"a", "b"}},
        {"\"my game.con\" x", 16, 2, {"my game.con", "x"}},
        {"\"\" x", 16, 2, {"", "x"}},
        {"a\"b c\"d", 16, 1, {"ab cd"}},
        // A word and its zero fill the buffer exactly, or pass it by one.
        {"abcdefg", 8, 1, {"abcdefg"}},
        {"abcdefgh", 8, 1, {kNotKept}},
        {"abc defg", 8, 2, {"abc", kNotKept}},
        {"abc de", 7, 2, {"abc", "de"}},
        // Once one has not fitted, none after it is kept.
        {"abcdefghij k", 8, 2, {kNotKept, kNotKept}},
        {"x y", 0, 2, {kNotKept, kNotKept}},
    };
    for (const SplitCase &c : cases) {
        const char kGuard = '\x5a';
        std::string text(c.capacity + 8, kGuard);
        const char *words[2] = {"unset", "unset"};
        int count = verprobe::split_words(c.line, &text[0], c.capacity, words, 2);
        EXPECT_EQ(count, c.count) << c.line;
        for (size_t i = 0; i < c.kept.size(); i++) {
            std::string got = words[i] == nullptr ? kNotKept : words[i];
            EXPECT_EQ(got, c.kept[i]) << c.line << ", word " << i;
        }
        EXPECT_EQ(text.substr(c.capacity), std::string(8, kGuard)) << c.line << ": past the buffer";
    }
}

TEST(WhyWords, ProgramNameIsPassedOverQuotedOrNot)
{
    EXPECT_STREQ(verprobe::after_first_word("vpwhy.exe game.con"), " game.con");
    EXPECT_STREQ(verprobe::after_first_word("\"C:\\Game Tools\\vpwhy.exe\" x"), " x");
    EXPECT_STREQ(verprobe::after_first_word("  vpwhy"), "");
}

}  // namespace
