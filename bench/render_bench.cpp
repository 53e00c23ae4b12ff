// The renderer's rows at 3840 x 2160 for the nine 61-node trees, on one thread and on every core:
// Google Benchmark reports each side, then the two are timed alternately in one run and the median
// of the per-pair ratios is printed as "render-4k threads-speedup: N". With the path of a
// zorvane-render and a gallery tree as arguments, the whole program is timed too, from its start
// to its exit with the cube PNG written, on one thread and on 14: "render-4k
// whole-process-threads-speedup: N" and the same at 16384 x 16384; and the 4K PNG against the 4K
// Targa, both on one thread: "render-4k png-over-targa: N" from start to exit and "render-4k
// png-over-targa processor-time: N" in user and system time. Each of these lines says the load of
// the machine while it ran.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_trees.h"
#include "machine_load.h"
#include "paired_ratio.h"
#include "render/parallel_rows.h"

namespace {

constexpr std::int32_t kWidth = 3840;
constexpr std::int32_t kHeight = 2160;

std::int32_t allThreads() { return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())); }

const std::vector<std::unique_ptr<Tree>>& trees() {
    static const auto set = bench::sixtyOneNodeSet();
    return set;
}

// Every row of every tree, each row's bytes summed so that none of the work can be left out.
std::uint64_t renderSet(std::int32_t threads) {
    std::uint64_t sum = 0;
    for (const auto& tree : trees()) {
        computeRowsInOrder(*tree, kWidth, kHeight, threads,
                           [&](std::int32_t, const std::uint8_t* indices) { sum += indices[0] + indices[kWidth - 1]; });
    }
    return sum;
}

void render4k(benchmark::State& state) {
    const auto threads = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(renderSet(threads));
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(kWidth) * kHeight * 9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(render4k)->Name("render-4k/threads")->Arg(1)->Arg(allThreads())->UseRealTime()->Unit(benchmark::kMillisecond);

// The processor time that runs of the program took, user and system, and how many runs.
struct ProgramTime {
    double seconds = 0;
    int runs = 0;
    double perRun() const { return runs > 0 ? seconds / runs : 0; }
};

// Runs the program to its exit, adding its processor time to spent; false when it could not be
// started or did not end with status 0.
bool runProgram(const std::vector<std::string>& arguments, ProgramTime* spent = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    if (spent != nullptr) {
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        spent->seconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
        ++spent->runs;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program writing the tree's cube PNG of the size on one thread against on 14 (or every core
// where there are fewer).
void printWholeProcessSpeedup(const char* label, const std::string& program, const std::string& tree,
                              const std::string& size, int pairs) {
    char folder[] = "/tmp/zorvane-render-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    const std::string output = std::string(folder) + "/picture.png";
    const std::string threads = std::to_string(std::min(14, allThreads()));
    const auto render = [&](const std::string& count) {
        return std::vector<std::string>{program,  "--threads", count, "--palette", "cube",
                                        "--size", size,        "-o",  output,      tree};
    };
    bool failed = false;
    const MachineLoad load;
    const PairedRatio speedup = measurePairedRatio([&] { failed |= !runProgram(render("1")); },
                                                   [&] { failed |= !runProgram(render(threads)); }, pairs, 0.2);
    const std::string conditions = load.describe();
    unlink(output.c_str());
    rmdir(folder);
    if (failed) {
        std::printf("%s whole-process-threads-speedup: not measured (%s failed)\n", label, program.c_str());
        return;
    }
    std::printf("%s whole-process-threads-speedup: %.1f\n", label, speedup.median);
    std::printf(
        "  (%s cube PNG of %s, start to exit, 1 thread / %s threads; quartiles %.1f to %.1f over %d "
        "pairs; %.0f ms and %.0f ms a run; %s)\n",
        size.c_str(), tree.c_str(), threads.c_str(), speedup.lowerQuartile, speedup.upperQuartile, speedup.pairs,
        speedup.overSeconds * 1000, speedup.underSeconds * 1000, conditions.c_str());
}

// The program writing the tree's 4K cube picture as PNG against as Targa, both with --threads 1
// (the rows on one thread; the PNG deflated whole on it at the end where libdeflate is built in, on
// one more as the rows come otherwise), start to exit: the time of the whole process, and its
// processor time, which a second thread adds to.
void printPngOverTarga(const std::string& program, const std::string& tree) {
    char folder[] = "/tmp/zorvane-render-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    const auto render = [&](const char* name) {
        return std::vector<std::string>{program,     "--threads", "1",
                                        "--palette", "cube",      "--size",
                                        "3840x2160", "-o",        std::string(folder) + "/" + name,
                                        tree};
    };
    bool failed = false;
    ProgramTime png, targa;
    const MachineLoad load;
    const PairedRatio ratio =
        measurePairedRatio([&] { failed |= !runProgram(render("picture.png"), &png); },
                           [&] { failed |= !runProgram(render("picture.tga"), &targa); }, 15, 0.2);
    const std::string conditions = load.describe();
    for (const char* name : {"picture.png", "picture.tga"}) unlink((std::string(folder) + "/" + name).c_str());
    rmdir(folder);
    if (failed) {
        std::printf("render-4k png-over-targa: not measured (%s failed)\n", program.c_str());
        return;
    }
    std::printf("render-4k png-over-targa: %.2f\n", ratio.median);
    std::printf("render-4k png-over-targa processor-time: %.2f\n",
                targa.perRun() > 0 ? png.perRun() / targa.perRun() : 0.0);
    std::printf(
        "  (3840x2160 cube picture of %s, --threads 1, PNG / Targa; start to exit: median of the per-pair "
        "ratios, quartiles %.2f to %.2f over %d pairs, %.0f ms and %.0f ms a run; processor time: %.0f ms and "
        "%.0f ms a run over every run; %s)\n",
        tree.c_str(), ratio.lowerQuartile, ratio.upperQuartile, ratio.pairs, ratio.overSeconds * 1000,
        ratio.underSeconds * 1000, png.perRun() * 1000, targa.perRun() * 1000, conditions.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\033[0m\n");  // The console reporter may leave a colour open.
    if (argc == 3) {
        printPngOverTarga(argv[1], argv[2]);
        printWholeProcessSpeedup("render-4k", argv[1], argv[2], "3840x2160", 15);
        printWholeProcessSpeedup("render-16k", argv[1], argv[2], "16384x16384", 5);
    }
    const MachineLoad load;
    const PairedRatio speedup = measurePairedRatio([] { benchmark::DoNotOptimize(renderSet(1)); },
                                                   [] { benchmark::DoNotOptimize(renderSet(allThreads())); }, 9, 0.5);
    const std::string conditions = load.describe();
    std::printf("render-4k threads-speedup: %.1f\n", speedup.median);
    std::printf("  (%d threads against one; quartiles %.1f to %.1f over %d pairs; %.0f ms and %.0f ms a set; %s)\n",
                allThreads(), speedup.lowerQuartile, speedup.upperQuartile, speedup.pairs, speedup.overSeconds * 1000,
                speedup.underSeconds * 1000, conditions.c_str());
    return 0;
}
