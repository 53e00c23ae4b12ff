#pragma once

#include <cstdint>

// The grid of nine pictures on the 640 x 480 screen, laid out like a numeric keypad (7 8 9 on top,
// 1 2 3 at the bottom). The drawing and the window's clicks both use it, so it is kept in one place.
namespace keypadGrid {

inline constexpr std::int32_t kCellWidth = 200;
inline constexpr std::int32_t kCellHeight = 160;
inline constexpr std::int32_t kColumns = 3;
inline constexpr std::int32_t kRows = 3;

// The slot shown in each cell, row after row from the top left.
inline constexpr std::int32_t kOrder[kColumns * kRows] = {7, 8, 9, 4, 5, 6, 1, 2, 3};

// The digit of the cell holding screen position (x, y), or 0 outside the grid.
constexpr char cellDigitAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kColumns * kCellWidth || y >= kRows * kCellHeight) return 0;
    return static_cast<char>('0' + kOrder[(y / kCellHeight) * kColumns + x / kCellWidth]);
}

}  // namespace keypadGrid
