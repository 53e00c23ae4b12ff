#pragma once

#include <array>
#include <cstdint>

#include "palette/palettes.h"
#include "platform/emulated_adapter.h"

// A picture of palette indices with the colours they show.
struct FrameView {
    const std::uint8_t* pixels;
    int width, height;  // The row stride is width.
    const std::array<Rgb, 256>* colours;
};

// What a display shows, read from the adapter once per present: the picture's palette indices and
// the 8-bit colours that they stand for. Pixels are those of the current mode; width and height are
// 0 in text mode.
struct Frame {
    const std::uint8_t* pixels;  // Row after row, width bytes each.
    int width, height;
    std::array<Rgb, 256> colours;

    FrameView view() const { return {pixels, width, height, &colours}; }
};

Frame frameOf(const EmulatedAdapter& adapter);
