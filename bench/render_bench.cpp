// The renderer's rows at 3840 x 2160 for the nine 61-node trees, on one thread and on every core:
// Google Benchmark reports each side, then the two are timed alternately in one run and the median
// of the per-pair ratios is printed as "render-4k threads-speedup: N".

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include "bench_trees.h"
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\033[0m\n");  // The console reporter may leave a colour open.
    const PairedRatio speedup = measurePairedRatio([] { benchmark::DoNotOptimize(renderSet(1)); },
                                                   [] { benchmark::DoNotOptimize(renderSet(allThreads())); }, 9, 0.5);
    std::printf("render-4k threads-speedup: %.1f\n", speedup.median);
    std::printf("  (%d threads against one; quartiles %.1f to %.1f over %d pairs; %.0f ms and %.0f ms a set)\n",
                allThreads(), speedup.lowerQuartile, speedup.upperQuartile, speedup.pairs, speedup.overSeconds * 1000,
                speedup.underSeconds * 1000);
    return 0;
}
