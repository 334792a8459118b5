// The three layers alone, over reads served from memory: the probe's own
// work with no system call, so that two builds of the layers can be timed
// against each other in seconds, with little of the machine's noise.
// Usage: layers_in_memory FILE RUNS   prints the fastest run in ms.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "platform/platform.h"
#include "version_probe.h"

static uint8_t *file_bytes;
static size_t file_size, file_offset;

// The copy that serves a read, called through a pointer the compiler must
// load at each call, so that it can never be inlined: inlined or not, it
// swung the time of the same layers by 15% either way. A real read's cost
// after its system call (returning through the C library) is not here.
static void *(*volatile serve_read)(void *, const void *, size_t) = memcpy;

namespace verprobe {
namespace platform {

int16_t open_existing_file(const char *)
{
    file_offset = 0;
    return 3;
}

int16_t read_file(int16_t, uint8_t *buffer, uint16_t count)
{
    size_t n = file_size - file_offset;
    if (n > count)
        n = count;
    serve_read(buffer, file_bytes + file_offset, n);
    file_offset += n;
    return static_cast<int16_t>(n);
}

int16_t close_file(int16_t) { return 0; }

void *allocate_block(uint16_t size) { return malloc(size); }

void release_block(void *block) { free(block); }

}  // namespace platform
}  // namespace verprobe

static double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    FILE *file = argc == 3 ? fopen(argv[1], "rb") : nullptr;
    if (file == nullptr) {
        fprintf(stderr, "usage: layers_in_memory FILE RUNS\n");
        return 2;
    }
    fseek(file, 0, SEEK_END);
    file_size = static_cast<size_t>(ftell(file));
    fseek(file, 0, SEEK_SET);
    file_bytes = static_cast<uint8_t *>(malloc(file_size + 1));
    if (fread(file_bytes, 1, file_size, file) != file_size)
        return 1;
    fclose(file);
    double best = 1e30;
    for (int run = atoi(argv[2]); run > 0; run--) {
        double start = now_ms();
        verprobe::run_version_probe();
        double took = now_ms() - start;
        best = took < best ? took : best;
    }
    printf("%.3f\n", best);
    return 0;
}
