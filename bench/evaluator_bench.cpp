// The compiled evaluator against evaluate and against the fused kernels on the same trees, the
// whole draw path, and the automatic loop's generations per second. The ratios that the README
// quotes are measured apart, side by side (ratios.cpp).

#include <benchmark/benchmark.h>

#include "core/random.h"
#include "frames.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

enum class Evaluator { evaluate, compiled };

// One frame: a tree of the set on the full screen, or all nine in grid cells.
template <Evaluator evaluator, bool grid>
void BM_Evaluate(benchmark::State& state) {
    const auto& set = bench::trees(static_cast<bench::TreeSet>(state.range(0)));
    const auto area = [](const Tree& tree, std::int32_t width, std::int32_t height) {
        return evaluator == Evaluator::compiled ? bench::compiledArea(tree, width, height)
                                                : bench::referenceArea(tree, width, height);
    };
    std::size_t next = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        if (grid) {
            for (const auto& tree : set) sum += area(*tree, 200, 160);
        } else {
            sum = area(*set[next++ % set.size()], 640, 480);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Evaluate<Evaluator::evaluate, false>)
    ->Name("evaluate/full-frame")
    ->ArgName("set")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<Evaluator::compiled, false>)
    ->Name("compiled/full-frame")
    ->ArgName("set")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<Evaluator::evaluate, true>)
    ->Name("evaluate/grid")
    ->ArgName("set")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<Evaluator::compiled, true>)
    ->Name("compiled/grid")
    ->ArgName("set")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The 61-node trees as generated, fused C++.
void BM_Fused(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(bench::fusedArea(next++ % 9, 640, 480));
}
BENCHMARK(BM_Fused)->Name("fused/full-frame/set:0")->Unit(benchmark::kMillisecond);

void fill(Workspace& workspace, bench::TreeSet which) {
    const auto& set = bench::trees(which);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        workspace.slot(slot) = std::make_unique<Tree>();
        printFaults(workspace.platform.console,
                    workspace.tree(slot).copyTree(set[static_cast<std::size_t>(slot - 1)]->root));
    }
}

// P and D as the program runs them: compiled evaluation, pixel writes, the headless display.
template <bool grid>
void BM_DrawPath(benchmark::State& state) {
    ScriptedPlatform machine;
    Workspace workspace(machine.services());
    fill(workspace, static_cast<bench::TreeSet>(state.range(0)));
    setVideoMode(workspace.video, kMode640x480);
    for (auto _ : state) {
        if (grid) {
            drawGrid(workspace);
        } else {
            drawFullScreen(workspace);
        }
    }
    const double pixels = grid ? 9 * 200 * 160 : 640 * 480;
    state.counters["time_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixels,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPath<true>)->Name("draw-path/grid")->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPath<false>)->Name("draw-path/full-frame")->ArgName("set")->Arg(0)->Unit(benchmark::kMillisecond);

// The automatic loop without a display: breed, draw the grid, pick the next parent.
void BM_AutoEvolveGeneration(benchmark::State& state) {
    ScriptedPlatform machine;
    Workspace workspace(machine.services());
    fill(workspace, bench::TreeSet::sixtyOne);
    seedRandom(1);
    setVideoMode(workspace.video, kMode640x480);
    for (auto _ : state) {
        breedFromSelected(workspace);
        drawGrid(workspace);
        workspace.selected = 1 + nextRandom() % 9;
    }
    state.counters["generations_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoEvolveGeneration)->Unit(benchmark::kMillisecond);

}  // namespace
