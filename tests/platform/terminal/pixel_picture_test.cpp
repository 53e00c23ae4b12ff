#include "platform/terminal/pixel_picture.h"

#include <gtest/gtest.h>

TEST(PixelPicture, LargestWholeMultipleThatFitsElseShrunkCentredOnCells) {
    struct Case {
        const char* label;
        TerminalCanvas canvas;
        PixelPlacement placement;
    };
    const Case cases[] = {
        {"own size", {120, 41, 6, 13}, {6, 2, 640, 480}},  // 107 x 37 cells of 720 x 533 pixels.
        {"twice", {200, 80, 7, 14}, {8, 5, 1280, 960}},    // 183 x 69 cells.
        {"exactly three times", {240, 90, 8, 16}, {0, 0, 1920, 1440}},
        {"shrunk, height-bound", {80, 24, 6, 13}, {5, 0, 416, 312}},
        {"shrunk, width-bound", {40, 50, 8, 16}, {0, 17, 320, 240}},
        {"no larger than the terminal shows", {220, 79, 6, 13, 1000, 1000}, {56, 21, 640, 480}},
        {"shrunk to what the terminal shows", {220, 79, 6, 13, 600, 1000}, {60, 22, 600, 450}},
        // Cells and sides as bounded: 80 x 512 = 40960 pixels across are taken as 16384.
        {"absurd cells", {80, 23, 2147483647, 2147483647}, {25, 0, 15360, 11520}},
        {"absurd cells and cell counts", {65535, 65535, 512, 512, 99999, 99999}, {32751, 32755, 16000, 12000}},
    };
    for (const Case& c : cases) {
        const PixelPlacement placement = placeInPixels(c.canvas, 640, 480);
        EXPECT_EQ(placement.leftCell, c.placement.leftCell) << c.label;
        EXPECT_EQ(placement.topCell, c.placement.topCell) << c.label;
        EXPECT_EQ(placement.widthPx, c.placement.widthPx) << c.label;
        EXPECT_EQ(placement.heightPx, c.placement.heightPx) << c.label;
        EXPECT_EQ(placement.widthPx * 3, placement.heightPx * 4) << c.label << ": shape not kept";
    }
}

TEST(PixelPicture, WholeMultiplesRepeatEachIndex) {
    std::array<Rgb, 256> colours{};
    const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};  // 3 x 2.
    NearestEntry nearest(colours);
    std::vector<std::uint8_t> shown;
    scaleToIndices(FrameView{pixels, 3, 2, &colours}, 9, 6, nearest, shown);
    ASSERT_EQ(shown.size(), 54u);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ(shown[static_cast<std::size_t>(y * 9 + x)], pixels[y / 3 * 3 + x / 3]);
    }
}
