// The compiled evaluator against evaluate on the same trees in the same run, the whole draw path,
// and the automatic loop's generations per second.

#include <benchmark/benchmark.h>

#include "bench_trees.h"
#include "core/var_values.h"
#include "picture/compiled_tree.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

// Trees of 1 to 300 nodes: grown, then changed by random mutations, as breeding changes them.
std::vector<std::unique_ptr<Tree>> mutatedSet() {
    seedRandom(300);
    std::vector<std::unique_ptr<Tree>> trees;
    for (int i = 0; i < 9; ++i) {
        auto tree = bench::fullTree(5 + 16 * i);
        for (int step = 0; step < 40; ++step) tree->mutateRandom();
        trees.push_back(std::move(tree));
    }
    return trees;
}

const std::vector<std::unique_ptr<Tree>>& treeSet(int which) {
    static const auto sixtyOne = bench::sixtyOneNodeSet();
    static const auto mutated = mutatedSet();
    return which == 0 ? sixtyOne : mutated;
}

std::int64_t referenceArea(const Tree& tree, std::int32_t width, std::int32_t height) {
    std::int64_t sum = 0;
    for (std::int32_t y = -height / 2; y < height / 2; ++y) {
        for (std::int32_t x = -width / 2; x < width / 2; ++x) {
            varValues[0] = x;
            varValues[1] = y;
            sum += tree.root->evaluate() & 255;
        }
    }
    return sum;
}

std::int64_t compiledArea(const Tree& tree, std::int32_t width, std::int32_t height) {
    CompiledTree compiled(*tree.root, -width / 2, width, -height / 2, height);
    std::vector<std::int32_t> row(static_cast<std::size_t>(width));
    std::int64_t sum = 0;
    for (std::int32_t r = 0; r < height; ++r) {
        compiled.evaluateRow(r, row.data());
        sum += row[static_cast<std::size_t>(r % width)] & 255;
    }
    return sum;
}

// One frame: a tree of the set on the full screen, or all nine in grid cells.
template <bool compiled, bool grid>
void BM_Evaluate(benchmark::State& state) {
    const auto& trees = treeSet(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        std::int64_t sum = 0;
        if (grid) {
            for (const auto& tree : trees) sum += compiled ? compiledArea(*tree, 200, 160) : referenceArea(*tree, 200, 160);
        } else {
            const Tree& tree = *trees[next++ % trees.size()];
            sum = compiled ? compiledArea(tree, 640, 480) : referenceArea(tree, 640, 480);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Evaluate<false, false>)->Name("evaluate/full-frame")->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<true, false>)->Name("compiled/full-frame")->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<false, true>)->Name("evaluate/grid")->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Evaluate<true, true>)->Name("compiled/grid")->ArgName("set")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void fill(Workspace& workspace, int which) {
    const auto& trees = treeSet(which);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        workspace.slot(slot) = std::make_unique<Tree>();
        workspace.tree(slot).copyTree(trees[static_cast<std::size_t>(slot - 1)]->root);
    }
}

// P and D as the program runs them: compiled evaluation, pixel writes, the headless display.
template <bool grid>
void BM_DrawPath(benchmark::State& state) {
    ScriptedPlatform machine;
    Workspace workspace;
    fill(workspace, static_cast<int>(state.range(0)));
    setVideoMode(kMode640x480);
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
    Workspace workspace;
    fill(workspace, 0);
    seedRandom(1);
    setVideoMode(kMode640x480);
    for (auto _ : state) {
        breedFromSelected(workspace);
        drawGrid(workspace);
        workspace.selected = 1 + nextRandom() % 9;
    }
    state.counters["generations_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoEvolveGeneration)->Unit(benchmark::kMillisecond);

}  // namespace
