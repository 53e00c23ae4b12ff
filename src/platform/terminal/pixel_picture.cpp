#include "platform/terminal/pixel_picture.h"

#include <algorithm>

namespace {

bool isWholeMultiple(const FrameView& frame, int width, int height) {
    return width % frame.width == 0 && height % frame.height == 0 && width / frame.width == height / frame.height;
}

// Calls put(x, y, colour) for every shown pixel of a picture scaled down or to no whole multiple.
template <typename Put>
void forEachAveraged(const FrameView& frame, int width, int height, Put put) {
    const BoxFilter filter(*frame.colours);
    std::vector<Span> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = coveredSpan(x, width, frame.width);
    for (int y = 0; y < height; ++y) {
        const Span rows = coveredSpan(y, height, frame.height);
        for (int x = 0; x < width; ++x) put(x, y, filter.average(frame, columns[static_cast<std::size_t>(x)], rows));
    }
}

}  // namespace

CellSize cellOfArea(std::int64_t widthPx, std::int64_t heightPx, int columns, int rows) {
    const std::int64_t across = std::max(columns, 1), down = std::max(rows, 1);
    if (widthPx < across || heightPx < down) return {};
    const auto bounded = [](std::int64_t cell) {
        return static_cast<int>(std::clamp<std::int64_t>(cell, 1, kMaxCellPx));
    };
    return {bounded(std::min<std::int64_t>(widthPx, kMaxSidePx) / across),
            bounded(std::min<std::int64_t>(heightPx, kMaxSidePx) / down)};
}

PixelPlacement placeInPixels(const TerminalCanvas& canvas, int pictureWidth, int pictureHeight) {
    const std::int64_t cellWidth = std::clamp(canvas.cellWidthPx, 1, kMaxCellPx),
                       cellHeight = std::clamp(canvas.cellHeightPx, 1, kMaxCellPx);
    const std::int64_t columns = std::max(canvas.columns, 0), rows = std::max(canvas.rows, 0);
    std::int64_t canvasWidth = std::min<std::int64_t>(columns * cellWidth, kMaxSidePx),
                 canvasHeight = std::min<std::int64_t>(rows * cellHeight, kMaxSidePx);
    if (canvas.maxImageWidthPx > 0) canvasWidth = std::min<std::int64_t>(canvasWidth, canvas.maxImageWidthPx);
    if (canvas.maxImageHeightPx > 0) canvasHeight = std::min<std::int64_t>(canvasHeight, canvas.maxImageHeightPx);
    const std::int64_t scale = std::min(canvasWidth / pictureWidth, canvasHeight / pictureHeight);
    std::int64_t width = pictureWidth * scale, height = pictureHeight * scale;
    if (scale < 1) {
        width = std::max<std::int64_t>(std::min(canvasWidth, canvasHeight * pictureWidth / pictureHeight), 1);
        height = std::max<std::int64_t>(width * pictureHeight / pictureWidth, 1);
    }
    const std::int64_t widthInCells = (width + cellWidth - 1) / cellWidth,
                       heightInCells = (height + cellHeight - 1) / cellHeight;
    return {static_cast<int>(std::max<std::int64_t>((columns - widthInCells) / 2, 0)),
            static_cast<int>(std::max<std::int64_t>((rows - heightInCells) / 2, 0)), static_cast<int>(width),
            static_cast<int>(height)};
}

void scaleToIndices(const FrameView& frame, int width, int height, NearestEntry& nearest,
                    std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(width) * height);
    if (isWholeMultiple(frame, width, height)) {
        const int scale = width / frame.width;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* source = frame.pixels + static_cast<std::size_t>(y / scale) * frame.width;
            std::uint8_t* shown = out.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) shown[x] = source[x / scale];
        }
        return;
    }
    forEachAveraged(frame, width, height,
                    [&](int x, int y, Rgb colour) { out[static_cast<std::size_t>(y) * width + x] = nearest(colour); });
}

void forEachRgbRow(const FrameView& frame, int width, int height,
                   const std::function<void(const std::uint8_t* row)>& take) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    const auto put = [&](int x, Rgb colour) {
        std::uint8_t* at = row.data() + static_cast<std::size_t>(x) * 3;
        at[0] = colour.red;
        at[1] = colour.green;
        at[2] = colour.blue;
    };
    if (!isWholeMultiple(frame, width, height)) {
        forEachAveraged(frame, width, height, [&](int x, int, Rgb colour) {
            put(x, colour);
            if (x == width - 1) take(row.data());
        });
        return;
    }
    const int scale = width / frame.width;
    for (int sourceY = 0; sourceY < frame.height; ++sourceY) {
        const std::uint8_t* source = frame.pixels + static_cast<std::size_t>(sourceY) * frame.width;
        for (int x = 0; x < width; ++x) put(x, (*frame.colours)[source[x / scale]]);
        for (int copy = 0; copy < scale; ++copy) take(row.data());
    }
}

void scaleToRgb(const FrameView& frame, int width, int height, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(width) * height * 3);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    forEachRgbRow(frame, width, height, [&](const std::uint8_t* row) { out.insert(out.end(), row, row + rowBytes); });
}
