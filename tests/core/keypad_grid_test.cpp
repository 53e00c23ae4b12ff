#include "core/keypad_grid.h"

#include <gtest/gtest.h>

TEST(KeypadGrid, ClicksPointAtGridCellsLikeTheKeypad) {
    struct Case {
        int x, y;
        char digit;
    };
    const Case cases[] = {{0, 0, '7'},     {199, 159, '7'}, {200, 0, '8'}, {599, 0, '9'},   {100, 200, '4'},
                          {300, 240, '5'}, {500, 300, '6'}, {0, 479, '1'}, {399, 479, '2'}, {599, 479, '3'},
                          {600, 10, 0},    {639, 479, 0},   {-1, 10, 0},   {10, 480, 0}};
    for (const Case& c : cases) EXPECT_EQ(keypadGrid::cellDigitAt(c.x, c.y), c.digit) << c.x << "," << c.y;
}
