#include "platform/terminal/half_block_encoder.h"

#include <algorithm>

#include "core/decimal.h"
#include "platform/screen_layout.h"
#include "platform/terminal/box_filter.h"

namespace {

constexpr const char* kUpperHalfBlock = "\xE2\x96\x80";
constexpr int kCubeLevels[] = {0, 95, 135, 175, 215, 255};

int nearestCubeStep(int level) {
    int best = 0;
    for (int step = 1; step < 6; ++step) {
        if (std::abs(kCubeLevels[step] - level) < std::abs(kCubeLevels[best] - level)) best = step;
    }
    return best;
}

int distance(Rgb a, int red, int green, int blue) {
    const int dr = a.red - red, dg = a.green - green, db = a.blue - blue;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

// The terminal's cells are twice as high as wide, so half cells are the square unit.
PictureLayout fitPicture(int width, int height, int columns, int rows) {
    const int usedColumns = std::min(columns, kMaxPictureColumns), usedRows = std::min(rows, kMaxPictureRows);
    const Area picture = layoutScreen(usedColumns, usedRows * 2, width, height, 0).picture;
    return {picture.width, picture.height, picture.left + (columns - usedColumns) / 2,
            picture.top / 2 + (rows - usedRows) / 2};
}

int nearestXtermColour(Rgb colour) {
    const int r = nearestCubeStep(colour.red), g = nearestCubeStep(colour.green), b = nearestCubeStep(colour.blue);
    const int cubeIndex = 16 + 36 * r + 6 * g + b;
    const int cubeDistance = distance(colour, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
    const int average = (colour.red + colour.green + colour.blue) / 3;
    const int greyStep = std::clamp((average - 8 + 5) / 10, 0, 23);
    const int greyLevel = 8 + 10 * greyStep;
    return distance(colour, greyLevel, greyLevel, greyLevel) < cubeDistance ? 232 + greyStep : cubeIndex;
}

void HalfBlockEncoder::resize(const TerminalCanvas& canvas) {
    columns = std::max(canvas.columns, 1);
    rows = std::max(canvas.rows, 1);
    forget();
}

// The cells are plain text, which leaving the alternate screen takes away.
void HalfBlockEncoder::erase(std::string&) { forget(); }

void HalfBlockEncoder::appendColours(const Cell& cell, std::string& out) {
    if (trueColour) {
        const Rgb parts[] = {cell.upper, cell.lower};
        const char* prefixes[] = {"\x1b[38;2;", "\x1b[48;2;"};
        for (int i = 0; i < 2; ++i) {
            out += prefixes[i];
            appendDecimal(out, parts[i].red);
            out += ';';
            appendDecimal(out, parts[i].green);
            out += ';';
            appendDecimal(out, parts[i].blue);
            out += 'm';
        }
        return;
    }
    out += "\x1b[38;5;";
    appendDecimal(out, nearestXtermColour(cell.upper));
    out += "m\x1b[48;5;";
    appendDecimal(out, nearestXtermColour(cell.lower));
    out += 'm';
}

void HalfBlockEncoder::encode(const FrameView& frame, std::string& out) {
    const PictureLayout layout = fitPicture(frame.width, frame.height, columns, rows);
    const int cellRows = (layout.heightInPixels + 1) / 2;
    const std::size_t cellCount = static_cast<std::size_t>(layout.widthInCells) * cellRows;
    // After a clear the screen shows none of the cells, so all are sent.
    const bool sendAll = sent.size() != cellCount || sentWidth != frame.width || sentHeight != frame.height;
    if (sendAll) {
        out += "\x1b[0m\x1b[2J";
        sent.assign(cellCount, Cell{});
        sentWidth = frame.width;
        sentHeight = frame.height;
    }
    const BoxFilter filter(*frame.colours);
    const auto colourAt = [&](int column, int pixelRow) {
        if (pixelRow >= layout.heightInPixels) return Rgb{0, 0, 0};
        return filter.average(frame, coveredSpan(column, layout.widthInCells, frame.width),
                              coveredSpan(pixelRow, layout.heightInPixels, frame.height));
    };
    bool cursorKnown = false;
    bool coloursKnown = false;
    Cell lastColours{};
    for (int cellRow = 0; cellRow < cellRows; ++cellRow) {
        cursorKnown = false;
        for (int column = 0; column < layout.widthInCells; ++column) {
            const Cell cell{colourAt(column, 2 * cellRow), colourAt(column, 2 * cellRow + 1)};
            Cell& previous = sent[static_cast<std::size_t>(cellRow) * layout.widthInCells + column];
            if (!sendAll && previous == cell) {
                cursorKnown = false;
                continue;
            }
            previous = cell;
            if (!cursorKnown) {
                out += "\x1b[";
                appendDecimal(out, layout.topCell + cellRow + 1);
                out += ';';
                appendDecimal(out, layout.leftCell + column + 1);
                out += 'H';
                cursorKnown = true;
            }
            if (!coloursKnown || !(lastColours == cell)) {
                appendColours(cell, out);
                lastColours = cell;
                coloursKnown = true;
            }
            out += kUpperHalfBlock;
        }
    }
    if (coloursKnown) out += "\x1b[0m";
}

// A shown pixel is a column of one cell by a half of its height.
ShownPixels HalfBlockEncoder::shownPixels(int width, int height) const {
    const PictureLayout layout = fitPicture(width, height, columns, rows);
    return {layout.widthInCells, layout.heightInPixels};
}
