#pragma once

#include <cstdint>
#include <string>

// Where the pictures of a contact sheet go: a grid, nearly square, filled row by row, with each
// picture's name under it and a margin of background around every cell.
struct SheetLayout {
    std::int32_t columns, rows;
    std::int32_t pictureWidth, pictureHeight;
    std::int32_t width, height;  // The whole sheet.

    struct Place {
        std::int32_t x, y;  // The picture's top-left corner; the label starts below it.
    };
    Place pictureAt(std::int32_t index) const;
    Place labelAt(std::int32_t index) const;
    // How many glyphs of a label fit under a picture.
    std::int32_t labelLength() const;
};

inline constexpr std::int32_t kSheetMargin = 8;
inline constexpr std::int32_t kLabelGap = 3;  // Above and below a label.

SheetLayout layoutSheet(std::int32_t count, std::int32_t pictureWidth, std::int32_t pictureHeight);

// The label of a file: its name without the folder, cut to length glyphs with '~' as the last when
// it is longer.
std::string sheetLabel(const std::string& path, std::int32_t length);
