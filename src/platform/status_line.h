#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompt.h"

// A rectangle of the 640 x 480 picture in pixels: x0 and y0 included, x1 and y1 excluded.
struct PictureRect {
    std::int32_t x0, y0, x1, y1;
    bool operator==(const PictureRect&) const = default;
};

// One piece of the status line, as the program composed it. Items of one group stand two blanks
// apart, groups are parted by "  |  ". rank orders what gives way when the line is too long for
// its display: the highest rank first, the rightmost of equal ranks first.
struct StatusItem {
    std::string text;
    std::uint8_t group = 0;
    std::uint8_t rank = 0;
    bool operator==(const StatusItem&) const = default;
};

// What a display shows beside the picture or the text screen, never in video memory, so that it
// never reaches the picture or an export: the line's items, in the grid the selected cell, and the
// prompt that the program waits at.
struct Status {
    std::vector<StatusItem> items;
    std::optional<PictureRect> selectedCell;  // Where the display frames the selection.
    Prompt prompt;  // What the program waits for, for a display that offers its keys as buttons.

    bool operator==(const Status&) const = default;
};

// The line for a display `columns` characters wide (plain ASCII): every item that fits, in order,
// with whole items left out, never one cut.
std::string statusText(const Status& status, std::size_t columns);

// The line on at most maxLines lines of `columns` characters: the items in order, each line filled
// before the next begins, broken only between items (a separator at a break is left out); whole
// items give way by rank until the rest fit, and then each that gave way is put back where it still
// fits, the least ready to give way first. No more lines than the kept items need, none when none
// is kept.
std::vector<std::string> statusLines(const Status& status, std::size_t columns, std::size_t maxLines);

// Where the program reports its status.
class StatusLine {
public:
    virtual ~StatusLine();
    virtual void report(const Status& status) = 0;
};

class Display;

// Keeps the latest report for the displays; changes() grows with every report that differs from the
// one before, so a display redraws the line only when it changed.
class KeptStatusLine final : public StatusLine {
public:
    void report(const Status& status) override;
    const Status& status() const { return current; }
    std::uint64_t changes() const { return changeCount; }
    // From now on a changed line asks this display to present when it may (not urgently), so that a
    // line reported in the middle of a command, as W's is, can be seen before the command ends.
    void presentOn(Display& display) { presenter = &display; }

private:
    Status current;
    std::uint64_t changeCount = 0;
    Display* presenter = nullptr;
};
