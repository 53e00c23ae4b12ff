#include "render/contact_sheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/bitmap_font.h"

TEST(ContactSheet, AGridNearlySquareWithRoomForTheNames) {
    struct Case {
        std::int32_t count, columns, rows, width, height;
    };
    // A cell is 200 x 160 with 16 rows of label under it; 8 pixels of margin around each.
    const Case cases[] = {{1, 1, 1, 216, 192}, {2, 2, 1, 424, 192}, {3, 2, 2, 424, 376}, {10, 4, 3, 840, 560}};
    for (const Case& c : cases) {
        const SheetLayout layout = layoutSheet(c.count, 200, 160);
        EXPECT_EQ(layout.columns, c.columns) << c.count;
        EXPECT_EQ(layout.rows, c.rows) << c.count;
        EXPECT_EQ(layout.width, c.width) << c.count;
        EXPECT_EQ(layout.height, c.height) << c.count;
        const SheetLayout::Place last = layout.pictureAt(c.count - 1);
        EXPECT_LE(last.x + 200 + kSheetMargin, layout.width) << c.count;
        EXPECT_EQ(layout.labelAt(c.count - 1).y + kGlyphHeight + kLabelGap + kSheetMargin, layout.height) << c.count;
    }
    EXPECT_EQ(layoutSheet(4, 200, 160).pictureAt(3).x, 216);
    EXPECT_EQ(layoutSheet(4, 200, 160).pictureAt(3).y, 192);
}

TEST(ContactSheet, LabelsAreFileNamesCutToFit) {
    EXPECT_EQ(sheetLabel("trees/OutPut.pt", 33), "OutPut.pt");
    EXPECT_EQ(sheetLabel("a-rather-long-name.pt", 8), "a-rathe~");
    EXPECT_EQ(sheetLabel("/abs/x.pt", 4), "x.pt");
}

TEST(BitmapFont, DrawsGlyphsClippedToTheCanvas) {
    std::vector<std::uint8_t> pixels(14 * 10, 0);
    drawText("Il", -1, 0, 9, {pixels.data(), 14, 10});
    std::string picture;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 14; ++x) picture += pixels[std::size_t(y * 14 + x)] == 9 ? '#' : '.';
        picture += '\n';
    }
    // The I lost its first column to the left edge; the l starts at x = 5.
    EXPECT_EQ(picture,
              "..............\n"
              "###...##......\n"
              ".#.....#......\n"
              ".#.....#......\n"
              ".#.....#......\n"
              ".#.....#......\n"
              ".#.....#......\n"
              "###...###.....\n"
              "..............\n"
              "..............\n");
}
