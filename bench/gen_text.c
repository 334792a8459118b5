/* Seeded generator of game.con-like text with no marker line, for the
 * benchmarks. The same kind, size and seed give the same bytes on every
 * machine: the random numbers come from a fixed 64-bit generator of its own.
 *
 * Usage: gen_text KIND BYTES SEED > game.con
 *   varied   DOS lines (CR LF) mostly 0-120 bytes long, some over 255, a
 *            few blank lines and lone CRs, tabs and bytes above 0x7F
 *   long     DOS lines of 300-4,000 bytes
 *   lf       like varied, but every line ends in LF alone and no CR at all
 *   uniform  the 32-byte setting lines "option_NNNNN = NNNNNNNN ; set." CR LF
 * Exactly BYTES bytes are written (the last line is cut short). No byte is a
 * Ctrl-Z, so the whole file is data. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t state;

/* splitmix64: small, fast, and the same everywhere. */
static uint64_t next_random(void)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

/* A number from 0 to n - 1. */
static unsigned below(unsigned n)
{
    return (unsigned)(next_random() % n);
}

static const char *const words[] = {
    "sound", "music", "volume", "level", "player", "name", "speed", "map",
    "on", "off", "yes", "no", "=", "640x480", "joystick", "keyboard",
    "port", "irq", "dma", "card", "mode", "save", "path", "C:\\GAMES\\SAVE",
    "difficulty", "easy", "hard", "blaster", "A220", "I5", "D1", "T6",
    "rem", "set", "the", "of", "a", "to", "and", "detail", "high", "low",
};

/* One line's text of about `length` bytes (the end of the line excluded):
 * words with blanks between them, now and then a tab, a number, a byte
 * above 0x7F, or (when lone_crs) a CR on its own inside the line. */
static size_t line_text(char *text, size_t length, int lone_crs)
{
    size_t n = 0;
    while (n < length) {
        unsigned pick = below(300);
        if (pick == 0 && lone_crs)
            text[n++] = '\r';
        else if (pick < 12)
            text[n++] = '\t';
        else if (pick < 21)
            text[n++] = (char)(0x80 + below(0x7F));
        else if (pick < 60)
            n += (size_t)sprintf(text + n, "%u", below(100000));
        else {
            const char *word = words[below(sizeof words / sizeof *words)];
            memcpy(text + n, word, strlen(word));
            n += strlen(word);
        }
        if (n < length)
            text[n++] = ' ';
    }
    return length;  /* a word may run over: the line is cut at length */
}

/* The length of the next line's text, by kind. */
static size_t line_length(const char *kind)
{
    if (strcmp(kind, "long") == 0)
        return 300 + below(3701);
    unsigned pick = below(100);
    if (pick < 5)
        return 0;                 /* blank lines */
    if (pick < 7)
        return 256 + below(500);  /* longer than one piece */
    if (pick < 62)
        return 10 + below(71);    /* the bulk: 10-80 */
    return below(121);            /* anything up to 120 */
}

int main(int argc, char **argv)
{
    if (argc != 4 || strtoull(argv[2], NULL, 10) == 0) {
        fprintf(stderr, "usage: gen_text varied|long|lf|uniform BYTES SEED\n");
        return 2;
    }
    const char *kind = argv[1];
    size_t total = (size_t)strtoull(argv[2], NULL, 10);
    state = strtoull(argv[3], NULL, 10);
    int uniform = strcmp(kind, "uniform") == 0;
    int lf_only = strcmp(kind, "lf") == 0;
    if (!uniform && !lf_only && strcmp(kind, "varied") != 0 && strcmp(kind, "long") != 0) {
        fprintf(stderr, "gen_text: unknown kind %s\n", kind);
        return 2;
    }
    static char line[8192];
    size_t written = 0;
    for (unsigned long i = 1; written < total; i++) {
        size_t n;
        if (uniform)
            n = (size_t)sprintf(line, "option_%05lu = %08lu ; set.\r\n", i,
                                (unsigned long)((i * 7919ul) % 100000000ul));
        else {
            n = line_text(line, line_length(kind), !lf_only && strcmp(kind, "varied") == 0);
            if (!lf_only)
                line[n++] = '\r';
            line[n++] = '\n';
        }
        if (n > total - written)
            n = total - written;
        fwrite(line, 1, n, stdout);
        written += n;
    }
    return fflush(stdout) == 0 ? 0 : 1;
}
