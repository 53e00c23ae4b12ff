#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The 80 x 25 text screen that the console also writes into, for a window to show. A line end
// returns to the left margin of the next row, the last row scrolls up, long lines wrap, a backspace
// moves the cursor back one column.
class TextScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    TextScreen();
    void write(std::string_view text);

    const std::string& row(int index) const { return rows[static_cast<std::size_t>(index)]; }
    int cursorColumn() const { return column; }
    int cursorRow() const { return cursorAt; }
    // Grows with every change, so a display can tell whether to draw again.
    std::uint64_t version() const { return changes; }

private:
    void newLine();

    std::array<std::string, kRows> rows;
    int column = 0;
    int cursorAt = 0;
    std::uint64_t changes = 0;
};
