#include "picture/video.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"

TEST(PutPixel, MovesTheWindowOnlyWhenTheBankChanges) {
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    struct Case {
        int x, y;
        int bank;
        long windowCalls;
    };
    // Each case follows the one before it.
    const Case cases[] = {{0, 0, 0, 1}, {255, 102, 0, 1}, {256, 102, 1, 2}, {300, 102, 1, 2}, {639, 479, 4, 3}};
    for (const Case& c : cases) {
        putPixel(c.x, c.y, 7);
        EXPECT_EQ(machine.adapter.bank(), c.bank) << c.x << "," << c.y;
        EXPECT_EQ(videoLayer.currentBank, c.bank) << c.x << "," << c.y;
        EXPECT_EQ(machine.adapter.windowCalls(), c.windowCalls) << c.x << "," << c.y;
        EXPECT_EQ(machine.adapter.memory()[c.x + c.y * 640], 7) << c.x << "," << c.y;
    }
}

TEST(PutPixel, StoresTheLowEightBits) {
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    putPixel(1, 0, 263);
    putPixel(2, 0, -1);
    EXPECT_EQ(machine.adapter.pixel(1, 0), 7);
    EXPECT_EQ(machine.adapter.pixel(2, 0), 255);
}

TEST(SetVideoMode, SetsTheWidthAndPlacesBankZero) {
    ScriptedPlatform machine;
    setVideoMode(kMode1024x768);
    EXPECT_EQ(videoLayer.screenWidth, 1024);
    setVideoMode(kMode640x480);
    putPixel(639, 479, 1);
    const long calls = machine.adapter.windowCalls();
    setVideoMode(kTextMode);
    EXPECT_EQ(videoLayer.screenWidth, 640) << "text mode keeps the last graphics width";
    EXPECT_EQ(videoLayer.currentBank, 0);
    EXPECT_EQ(machine.adapter.windowCalls(), calls + 1) << "one window call, after text mode too";
    EXPECT_EQ(machine.adapter.bank(), 0);
}
