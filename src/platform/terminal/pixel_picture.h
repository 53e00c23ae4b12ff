#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/terminal/box_filter.h"
#include "platform/terminal/picture_encoder.h"

// What is believed of the pixels a terminal tells, whatever it claims: a cell of 1 to kMaxCellPx
// pixels a side, and a canvas or image of at most kMaxSidePx a side, so that a picture never
// takes more memory than that bound allows.
inline constexpr int kMaxCellPx = 512;
inline constexpr int kMaxSidePx = 16384;

// The cell size of a text area of widthPx x heightPx pixels holding columns x rows cells, within
// the bounds; 0 x 0 when the area is smaller than its cells.
struct CellSize {
    int widthPx = 0, heightPx = 0;
};
CellSize cellOfArea(std::int64_t widthPx, std::int64_t heightPx, int columns, int rows);

// Where a picture goes on a terminal that shows pixels: at the largest whole multiple of its size
// that fits the canvas and the largest image the terminal shows, so that every pixel is shown
// alike, or scaled down with its shape kept when not even its own size fits; centred to the nearest
// whole cell, since images start at a cell. Cells and sides are taken within the bounds above.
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

// The same, a row at a time, top first: take(row) gets each row's width x 3 bytes, so that a large
// picture need not be held whole.
void forEachRgbRow(const FrameView& frame, int width, int height,
                   const std::function<void(const std::uint8_t* row)>& take);
