// What a terminal display adds per presented frame.

#include <benchmark/benchmark.h>

#include "bench_trees.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/terminal/half_block_encoder.h"
#include "platform/terminal/terminal_picture.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

// Encodes the drawn grid of the 61-node trees again and again, as a present after the picture
// changed everywhere.
void encodeWholeFrames(benchmark::State& state, PictureEncoder& encoder) {
    ScriptedPlatform machine;
    Workspace workspace(machine.services());
    auto trees = bench::sixtyOneNodeSet();
    for (std::int32_t slot = 1; slot <= 9; ++slot)
        workspace.slot(slot) = std::move(trees[static_cast<std::size_t>(slot - 1)]);
    setVideoMode(workspace.video, kMode640x480);
    drawGrid(workspace);
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, 0};
    std::string out;
    for (auto _ : state) {
        encoder.forget();
        out.clear();
        encoder.encode(FrameView{machine.adapter.memory(), 640, 480, &colours}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// One whole presented frame of a 200 x 60 terminal after the picture changed everywhere.
void BM_TerminalFrame(benchmark::State& state) {
    HalfBlockEncoder encoder(true);
    encoder.resize(TerminalCanvas{200, 60});
    encodeWholeFrames(state, encoder);
}
BENCHMARK(BM_TerminalFrame)->Unit(benchmark::kMillisecond);

// The same for the pixel protocols, in a terminal of 120 x 42 cells of 6 x 13 pixels (the picture
// at its own size) and of 80 x 24 (shrunk to 398 x 298 with averaging).
void BM_TerminalPixelFrame(benchmark::State& state, TerminalPicture picture, TerminalCanvas canvas) {
    const auto encoder = makePictureEncoder(picture);
    encoder->resize(canvas);
    encodeWholeFrames(state, *encoder);
}
BENCHMARK_CAPTURE(BM_TerminalPixelFrame, sixel, TerminalPicture::sixel, TerminalCanvas{120, 41, 6, 13})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TerminalPixelFrame, sixelShrunk, TerminalPicture::sixel, TerminalCanvas{80, 23, 6, 13})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TerminalPixelFrame, kitty, TerminalPicture::kittyGraphics, TerminalCanvas{120, 41, 6, 13})
    ->Unit(benchmark::kMillisecond);

}  // namespace
