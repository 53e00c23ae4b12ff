// Times two programs from their start to their exit, in pairs of runs whose order is drawn at
// random, and prints the median of the per-pair ratios (first side's time / second side's) with
// each side's median time. Each run starts directly (no shell), in its side's folder, with standard
// input from its side's file and standard output to /dev/null, after the files named at the end
// are removed from that folder; a run must end with the side's exit status. Used by
// tools/export_race.sh.
//   process_race PAIRS STATUS FOLDER-A INPUT-A PROGRAM-A FOLDER-B INPUT-B PROGRAM-B [FILE...]
// prints "RATIO A-MS B-MS FIRST-QUARTILE THIRD-QUARTILE" of the ratios.
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

typedef struct {
    const char* folder;
    const char* input;
    const char* program;
} Side;

static int expectedStatus;
static char** removedFiles;
static int removedCount;

static void removeOutputs(const Side* side) {
    char path[4096];
    for (int i = 0; i < removedCount; ++i) {
        snprintf(path, sizeof path, "%s/%s", side->folder, removedFiles[i]);
        if (unlink(path) != 0 && access(path, F_OK) == 0) {
            perror(path);
            exit(2);
        }
    }
}

// One run of the side, in seconds.
static double timeRun(const Side* side) {
    removeOutputs(side);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, side->folder);
    posix_spawn_file_actions_addopen(&actions, 0, side->input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {(char*)side->program, NULL};
    struct timespec start, end;
    pid_t child;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const int failed = posix_spawn(&child, side->program, &actions, NULL, argv, environ);
    int status = 0;
    if (failed == 0) waitpid(child, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        fprintf(stderr, "process_race: cannot start %s: %s\n", side->program, strerror(failed));
        exit(2);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        fprintf(stderr, "process_race: %s ended with status %d\n", side->program, status);
        exit(2);
    }
    return (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) * 1e-9;
}

static int ascending(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count) {
    qsort(values, (size_t)count, sizeof *values, ascending);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

int main(int argc, char** argv) {
    if (argc < 9) {
        fprintf(stderr, "usage: process_race PAIRS STATUS FOLDER-A INPUT-A PROGRAM-A FOLDER-B INPUT-B PROGRAM-B [FILE...]\n");
        return 2;
    }
    const int pairs = atoi(argv[1]);
    expectedStatus = atoi(argv[2]);
    const Side a = {argv[3], argv[4], argv[5]};
    const Side b = {argv[6], argv[7], argv[8]};
    removedFiles = argv + 9;
    removedCount = argc - 9;
    if (pairs < 1) return 2;
    double* ratios = malloc(sizeof(double) * (size_t)pairs);
    double* timesA = malloc(sizeof(double) * (size_t)pairs);
    double* timesB = malloc(sizeof(double) * (size_t)pairs);
    if (ratios == NULL || timesA == NULL || timesB == NULL) return 2;
    // Warm-up: the programs' pages in the cache and the folders' entries made.
    for (int i = 0; i < 10; ++i) {
        timeRun(&a);
        timeRun(&b);
    }
    srand((unsigned)time(NULL));
    for (int i = 0; i < pairs; ++i) {
        if (rand() % 2) {
            timesA[i] = timeRun(&a);
            timesB[i] = timeRun(&b);
        } else {
            timesB[i] = timeRun(&b);
            timesA[i] = timeRun(&a);
        }
        ratios[i] = timesA[i] / timesB[i];
    }
    const double ratio = median(ratios, pairs);  // Sorts them, so the quartiles can be read off.
    printf("%.4f %.4f %.4f %.4f %.4f\n", ratio, median(timesA, pairs) * 1e3, median(timesB, pairs) * 1e3,
           ratios[pairs / 4], ratios[(3 * pairs) / 4]);
    return 0;
}
