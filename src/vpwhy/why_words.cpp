#include "why_words.h"

namespace verprobe {

static bool blank(char c)
{
    return c == ' ' || c == '\t';
}

static const char *skip_blanks(const char *at)
{
    while (blank(*at))
        at++;
    return at;
}

const char *after_first_word(const char *line)
{
    const char *at = skip_blanks(line);
    for (bool quoted = false; *at != '\0' && (quoted || !blank(*at)); at++) {
        if (*at == '"')
            quoted = !quoted;
    }
    return at;
}

int split_words(const char *line, char *text, unsigned capacity, const char **words, int room)
{
    int count = 0;
    unsigned used = 0;
    bool full = capacity == 0;
    for (const char *at = skip_blanks(line); *at != '\0'; at = skip_blanks(at), count++) {
        bool keep = count < room && !full;
        unsigned start = used;
        for (bool quoted = false; *at != '\0' && (quoted || !blank(*at)); at++) {
            if (*at == '"')
                quoted = !quoted;
            else if (keep && used + 1 < capacity)
                text[used++] = *at;
            else
                keep = false;
        }
        if (count >= room)
            continue;
        if (keep) {
            text[used++] = '\0';
            words[count] = text + start;
        } else {
            used = start;
            full = true;
            words[count] = nullptr;
        }
    }
    return count;
}

}  // namespace verprobe
