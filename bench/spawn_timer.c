/* Times two programs side by side: runs them in turn PAIRS times (the order
 * flipped every other pair, after a few unmeasured warm-up pairs), each with
 * posix_spawn and waitpid in the current directory, and prints the median
 * wall time of each in microseconds and the quotient of the medians:
 *
 *     MEDIAN_A MEDIAN_B MEDIAN_A/MEDIAN_B
 *
 * Usage: spawn_timer PAIRS PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]
 * A program's own output goes where this one's goes; its exit status is not
 * judged, but a program that cannot be started stops the timing. */
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* One run of argv[0] from start to reaped end, in microseconds. */
static double run_once(char **argv)
{
    double start = now_us();
    pid_t pid;
    int error = posix_spawnp(&pid, argv[0], NULL, NULL, argv, environ);
    if (error != 0) {
        fprintf(stderr, "spawn_timer: cannot start %s: %s\n", argv[0], strerror(error));
        exit(2);
    }
    int status;
    if (waitpid(pid, &status, 0) != pid) {
        perror("spawn_timer: waitpid");
        exit(2);
    }
    return now_us() - start;
}

static int by_value(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double median(double *values, int n)
{
    qsort(values, n, sizeof *values, by_value);
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int main(int argc, char **argv)
{
    int split = 2;
    while (split < argc && strcmp(argv[split], "--") != 0)
        split++;
    int pairs = argc > 1 ? atoi(argv[1]) : 0;
    if (pairs < 1 || split == 2 || split >= argc - 1) {
        fprintf(stderr, "usage: spawn_timer PAIRS PROGRAM_A [ARG...] -- PROGRAM_B [ARG...]\n");
        return 2;
    }
    argv[split] = NULL;
    char **a = argv + 2, **b = argv + split + 1;
    const int warm_up = pairs < 10 ? 1 : 5;
    for (int i = 0; i < warm_up; i++) {
        run_once(a);
        run_once(b);
    }
    double *times_a = malloc(sizeof(double) * pairs);
    double *times_b = malloc(sizeof(double) * pairs);
    if (times_a == NULL || times_b == NULL)
        return 2;
    for (int i = 0; i < pairs; i++) {
        if (i % 2 == 0) {
            times_a[i] = run_once(a);
            times_b[i] = run_once(b);
        } else {
            times_b[i] = run_once(b);
            times_a[i] = run_once(a);
        }
    }
    double median_a = median(times_a, pairs), median_b = median(times_b, pairs);
    printf("%.3f %.3f %.4f\n", median_a, median_b, median_a / median_b);
    return 0;
}
