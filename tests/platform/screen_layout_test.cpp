#include "platform/screen_layout.h"

#include <gtest/gtest.h>

namespace {
void expectArea(const Area& area, const Area& expected, const char* label) {
    EXPECT_EQ(area.left, expected.left) << label;
    EXPECT_EQ(area.top, expected.top) << label;
    EXPECT_EQ(area.width, expected.width) << label;
    EXPECT_EQ(area.height, expected.height) << label;
}
}  // namespace

TEST(ScreenLayout, PictureKeepsItsShapeAboveTheStatusLine) {
    struct Case {
        const char* label;
        int width, height, statusHeight;
        Area picture, status;
    };
    const Case cases[] = {
        {"terminal, height-bound", 80, 48, 0, {8, 0, 64, 48}, {0, 48, 80, 0}},
        {"terminal with a status line", 80, 48, 2, {9, 0, 61, 45}, {0, 46, 80, 2}},
        {"window, height-bound", 1000, 700, 0, {33, 0, 933, 699}, {0, 700, 1000, 0}},
        {"window with a status line", 800, 600, 20, {13, 0, 773, 579}, {0, 580, 800, 20}},
        {"window, width-bound", 640, 1000, 0, {0, 260, 640, 480}, {0, 1000, 640, 0}},
        {"status line taller than the screen", 40, 10, 30, {19, 0, 1, 1}, {0, 1, 40, 9}},
    };
    for (const Case& c : cases) {
        const ScreenLayout layout = layoutScreen(c.width, c.height, 640, 480, c.statusHeight);
        expectArea(layout.picture, c.picture, c.label);
        expectArea(layout.status, c.status, c.label);
    }
}

TEST(ScreenLayout, WholeMultiplesWhereTheyFit) {
    struct Case {
        const char* label;
        int width, height, statusHeight;
        Area picture;
    };
    const Case cases[] = {
        {"once, centred", 1000, 700, 0, {180, 110, 640, 480}},
        {"twice", 1300, 1000, 0, {10, 20, 1280, 960}},
        {"the status line leaves room for once", 1300, 1000, 60, {330, 230, 640, 480}},
        {"smaller than the picture: fitted", 600, 400, 0, {33, 0, 533, 399}},
    };
    for (const Case& c : cases) {
        const ScreenLayout layout =
            inWholeMultiples(layoutScreen(c.width, c.height, 640, 480, c.statusHeight), 640, 480);
        expectArea(layout.picture, c.picture, c.label);
        EXPECT_EQ(layout.status.top, c.height - c.statusHeight) << c.label;
    }
}
