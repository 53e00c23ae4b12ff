#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the picture area shows, for the status line.
enum class StatusView : std::uint8_t {
    blank,       // Graphics mode entered, nothing drawn yet.
    grid,        // The nine trees in the keypad grid.
    fullScreen,  // The selected tree on the whole screen.
};

// A rectangle of the 640 x 480 picture in pixels: x0 and y0 included, x1 and y1 excluded.
struct PictureRect {
    std::int32_t x0, y0, x1, y1;
    bool operator==(const PictureRect&) const = default;
};

// A file that W tried to write: its name, and why it is not there (empty when it was written).
struct WrittenFile {
    std::string name;
    std::string error;
    bool operator==(const WrittenFile&) const = default;
};

// What the status line tells the user: the mode, the selected tree, the options and what the last
// command has to say. The workspace reports it after every command; the displays draw it outside
// video memory, so it never reaches the picture or an export.
struct Status {
    bool graphics = false;  // In text mode no status line is shown.
    StatusView view = StatusView::blank;
    bool autoEvolving = false;
    std::int32_t selected = 1;
    std::int32_t paletteKind = 2;                     // 1 four colours, 2 grey, 3 colour cube.
    std::int32_t mutationType = 1;                    // 0 breed, 1 random, 2 point, 3 add, 4 subtract.
    std::optional<std::vector<WrittenFile>> written;  // Right after W: the files it tried to write.
    std::optional<PictureRect> selectedCell;          // In the grid: where the display frames the selection.

    bool operator==(const Status&) const = default;
};

// The line as text of at most `columns` characters (plain ASCII): the view, the tree and the options
// first, then what the last command has to say, then the keys, shortened or cut where room runs out.
std::string statusText(const Status& status, std::size_t columns);

// Where the workspace reports its status.
class StatusLine {
public:
    virtual ~StatusLine();
    virtual void report(const Status& status) = 0;
};

// Keeps the latest report for the displays; changes() grows with every report that differs from the
// one before, so a display redraws the line only when it changed.
class KeptStatusLine final : public StatusLine {
public:
    void report(const Status& status) override {
        if (status == current) return;
        current = status;
        ++changeCount;
    }
    const Status& status() const { return current; }
    std::uint64_t changes() const { return changeCount; }

private:
    Status current;
    std::uint64_t changeCount = 0;
};
