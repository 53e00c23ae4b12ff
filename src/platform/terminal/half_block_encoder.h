#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/terminal/picture_encoder.h"

// Where a picture of width x height pixels goes in a terminal of columns x rows cells, each cell
// showing two pixels one above the other: as large as fits with the shape kept, centred. A terminal
// may claim up to 65535 cells a side; the picture takes at most kMaxPictureColumns x kMaxPictureRows
// of them (twice the cells that show each pixel of the largest mode once), so that a frame stays
// within tens of megabytes, and a larger terminal shows it at that size in its middle.
inline constexpr int kMaxPictureColumns = 2048;
inline constexpr int kMaxPictureRows = 768;
struct PictureLayout {
    int widthInCells, heightInPixels, leftCell, topCell;
};
PictureLayout fitPicture(int width, int height, int columns, int rows);

// The nearest colour of the xterm 256-colour table (its 6 x 6 x 6 cube and grey ramp).
int nearestXtermColour(Rgb colour);

// Encodes pictures as half-block characters (upper pixel as foreground, lower as background), each
// half block the mean colour of the source pixels it covers (box_filter.h). It remembers what it
// sent and sends only the cells that changed; after a resize or forget() the next picture is sent
// whole, on a cleared screen.
class HalfBlockEncoder final : public PictureEncoder {
public:
    explicit HalfBlockEncoder(bool useTrueColour) : trueColour(useTrueColour) {}

    void resize(const TerminalCanvas& canvas) override;
    void forget() override { sent.clear(); }
    void encode(const FrameView& frame, std::string& out) override;
    ShownPixels shownPixels(int width, int height) const override;
    void erase(std::string& out) override;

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
