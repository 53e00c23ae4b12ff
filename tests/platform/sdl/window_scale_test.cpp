#include "platform/sdl/window_scale.h"

#include <gtest/gtest.h>

TEST(WindowScale, TheLargestWholeMultipleInFourFifthsOfTheDesktop) {
    struct Case {
        int desktopWidth, desktopHeight, scale;
    };
    const Case cases[] = {
        {1920, 1200, 2},  // 1536 x 960 of room: 1280 x 960 fits exactly.
        {1920, 1080, 1},  // 864 rows of room: 960 does not fit.
        {1024, 768, 1},  {2560, 1440, 2}, {2560, 1600, 2}, {3840, 2160, 3}, {5120, 2880, 4},
        {7680, 4320, 7}, {1280, 1024, 1}, {1600, 1200, 2}, {1599, 1200, 1},  // One pixel short of 1280 across.
        {800, 600, 1},   {640, 480, 1},   {320, 200, 1},   {0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingScale(c.desktopWidth, c.desktopHeight, 640, 480), c.scale)
            << c.desktopWidth << " x " << c.desktopHeight;
    }
}
