// What a terminal display adds per presented frame.

#include <benchmark/benchmark.h>

#include "bench_trees.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/terminal/half_block_encoder.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

// One whole presented frame of a 200 x 60 terminal after the picture changed everywhere.
void BM_TerminalFrame(benchmark::State& state) {
    ScriptedPlatform machine;
    Workspace workspace;
    auto trees = bench::sixtyOneNodeSet();
    for (std::int32_t slot = 1; slot <= 9; ++slot) workspace.slot(slot) = std::move(trees[static_cast<std::size_t>(slot - 1)]);
    setVideoMode(kMode640x480);
    drawGrid(workspace);
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, 0};
    HalfBlockEncoder encoder(true);
    encoder.resize(TerminalCanvas{200, 60});
    std::string out;
    for (auto _ : state) {
        encoder.forget();
        out.clear();
        encoder.encode(FrameView{machine.adapter.memory(), 640, 480, &colours}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_TerminalFrame)->Unit(benchmark::kMillisecond);

}  // namespace
