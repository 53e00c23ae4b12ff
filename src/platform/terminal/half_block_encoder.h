#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"

// Where a picture of width x height pixels goes in a terminal of columns x rows cells, each cell
// showing two pixels one above the other: as large as fits with the shape kept, centred.
struct PictureLayout {
    int widthInCells, heightInPixels, leftCell, topCell;
};
PictureLayout fitPicture(int width, int height, int columns, int rows);

// The nearest colour of the xterm 256-colour table (its 6 x 6 x 6 cube and grey ramp).
int nearestXtermColour(Rgb colour);

// Encodes pictures as half-block characters (upper pixel as foreground, lower as background),
// sampled nearest-neighbour. It remembers what it sent and sends only the cells that changed.
class HalfBlockEncoder {
public:
    explicit HalfBlockEncoder(bool useTrueColour) : trueColour(useTrueColour) {}

    // A new terminal size: the next picture is sent whole, on a cleared screen.
    void resize(int columnCount, int rowCount);
    // The terminal's content is unknown: the next picture is sent whole, on a cleared screen.
    void forget() { sent.clear(); }

    // Appends to out what brings the terminal from the last picture sent to this one.
    void encode(const FrameView& frame, std::string& out);

private:
    struct Cell {
        Rgb upper, lower;
        bool operator==(const Cell&) const = default;
    };
    void appendColours(const Cell& cell, std::string& out);

    bool trueColour;
    int columns = 80;
    int rows = 24;
    int sentWidth = 0;
    int sentHeight = 0;
    std::vector<Cell> sent;
};
