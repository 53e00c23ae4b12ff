#include "picture/render.h"

#include <gtest/gtest.h>

#include "core/var_values.h"
#include "picture/video.h"
#include "test_trees.h"

using namespace make;

namespace {
// Polls made while drawing the rows of a rectangle whose Y runs from -halfHeight: one after each
// row whose Y has bit 4 set, up to and including the row ending at Y. Each poll finds the scripted
// clock a millisecond on, so this is also the time in milliseconds at which the drawing makes its
// last poll up to that row.
long pollsThrough(int halfHeight, int lastY) {
    long polls = 0;
    for (int y = -halfHeight; y <= lastY; ++y) polls += (y & 16) != 0;
    return polls;
}
}  // namespace

TEST(DrawTree, FillsTheRectangleCentredOnTheOrigin) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    auto tree = make::tree(binary<Plus>(binary<Multiply>(y(), number(1000)), x()));  // A unique value per pixel.
    EXPECT_EQ(drawTree(*tree, 200, 160, 400, 320, video, machine.keyboard), 0);
    EXPECT_EQ(machine.adapter.pixel(200, 160), static_cast<std::uint8_t>(-80 * 1000 - 100));
    EXPECT_EQ(machine.adapter.pixel(300, 240), 0);
    EXPECT_EQ(machine.adapter.pixel(399, 319), static_cast<std::uint8_t>(79 * 1000 + 99));
    EXPECT_EQ(machine.adapter.pixel(199, 160), 0) << "outside the rectangle";
    EXPECT_EQ(machine.adapter.pixel(400, 319), 0) << "outside the rectangle";
    EXPECT_EQ(varValues[0], 99);
    EXPECT_EQ(varValues[1], 79);
    EXPECT_EQ(machine.keys.polls(), pollsThrough(80, 79));
}

TEST(DrawTree, ConstantValuesGiveTheirLowByte) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    auto hundreds = make::tree(number(300));
    drawTree(*hundreds, 0, 0, 640, 480, video, machine.keyboard);
    EXPECT_EQ(machine.adapter.pixel(0, 0), 44);
    EXPECT_EQ(machine.adapter.pixel(639, 479), 44);
    auto minusOne = make::tree(unary<Negate>(number(1)));
    drawTree(*minusOne, 0, 0, 200, 160, video, machine.keyboard);
    EXPECT_EQ(machine.adapter.pixel(199, 159), 255);
}

TEST(DrawTree, AKeyStopsTheDrawingAfterTheNextTestedRow) {
    struct Case {
        const char* label;
        int width;
        int halfHeight;
        long keyInMs;      // When the key arrives: found by the poll made then (see pollsThrough).
        int lastRowDrawn;  // Y of the last row drawn; the next row keeps what it had.
        std::int32_t result;
    };
    const Case cases[] = {
        {"first row of a cell", 200, 80, 1, -80, 1},
        {"middle of a cell", 200, 80, 17, -48, 1},
        {"cell's last tested row", 200, 80, 80, 63, 1},
        {"full screen, block at 16", 640, 240, pollsThrough(240, 16), 16, 1},
        {"full screen, last test", 640, 240, pollsThrough(240, 223), 223, 1},
    };
    for (const Case& c : cases) {
        ScriptedPlatform machine;
        VideoLayer video(machine.adapter);
        setVideoMode(video, kMode640x480);
        machine.keys.type("z", c.keyInMs);
        auto tree = make::tree(number(9));
        EXPECT_EQ(drawTree(*tree, 0, 0, c.width, 2 * c.halfHeight, video, machine.keyboard), c.result) << c.label;
        EXPECT_EQ(machine.keysUnread(), 0u) << c.label << ": the stopping key is consumed";
        const int lastRow = c.halfHeight + c.lastRowDrawn;
        EXPECT_EQ(machine.adapter.pixel(c.width - 1, lastRow), 9) << c.label;
        EXPECT_EQ(machine.adapter.pixel(0, lastRow + 1), 0) << c.label;
        EXPECT_EQ(varValues[1], c.lastRowDrawn) << c.label;
    }
}

TEST(DrawTree, AKeyInTheLastSixteenRowsIsNotNoticed) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    machine.keys.type("z", pollsThrough(80, 63) + 1);
    auto tree = make::tree(number(9));
    EXPECT_EQ(drawTree(*tree, 0, 0, 200, 160, video, machine.keyboard), 0);
    EXPECT_EQ(machine.keysUnread(), 1u);
    EXPECT_EQ(machine.adapter.pixel(199, 159), 9);
}

TEST(DrawTree, ExtendedKeyLeavesItsScanCodeWaiting) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    machine.keys.add(pcKey(NamedKey::up, {}), 1);
    auto tree = make::tree(number(9));
    EXPECT_EQ(drawTree(*tree, 0, 0, 200, 160, video, machine.keyboard), 1);
    EXPECT_EQ(machine.keysUnread(), 1u) << "the scan code is still to be read";
    EXPECT_EQ(machine.keyboard.waitKey(), 72);
}
