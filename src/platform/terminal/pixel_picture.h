#pragma once

#include <cstdint>
#include <vector>

#include "platform/terminal/box_filter.h"
#include "platform/terminal/picture_encoder.h"

// Where a picture goes on a terminal that shows pixels: at the largest whole multiple of its size
// that fits the canvas and the largest image the terminal shows, so that every pixel is shown
// alike, or scaled down with its shape kept when not even its own size fits; centred to the nearest
// whole cell, since images start at a cell.
struct PixelPlacement {
    int leftCell, topCell;
    int widthPx, heightPx;
    bool operator==(const PixelPlacement&) const = default;
};
PixelPlacement placeInPixels(const TerminalCanvas& canvas, int pictureWidth, int pictureHeight);

// The frame at width x height as palette indices: each pixel repeated at a whole multiple, else
// averaged and matched to the nearest palette entry.
void scaleToIndices(const FrameView& frame, int width, int height, NearestEntry& nearest,
                    std::vector<std::uint8_t>& out);

// The frame at width x height as 24-bit colour, three bytes a pixel: each pixel repeated at a whole
// multiple, else averaged.
void scaleToRgb(const FrameView& frame, int width, int height, std::vector<std::uint8_t>& out);
