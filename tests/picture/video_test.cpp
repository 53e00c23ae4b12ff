#include "picture/video.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"

TEST(PutPixel, MovesTheWindowOnlyWhenTheBankChanges) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    struct Case {
        int x, y;
        int bank;
        long windowCalls;
    };
    // Each case follows the one before it.
    const Case cases[] = {{0, 0, 0, 1}, {255, 102, 0, 1}, {256, 102, 1, 2}, {300, 102, 1, 2}, {639, 479, 4, 3}};
    for (const Case& c : cases) {
        putPixel(video, c.x, c.y, 7);
        EXPECT_EQ(machine.adapter.bank(), c.bank) << c.x << "," << c.y;
        EXPECT_EQ(video.currentBank, c.bank) << c.x << "," << c.y;
        EXPECT_EQ(machine.adapter.windowCalls(), c.windowCalls) << c.x << "," << c.y;
        EXPECT_EQ(machine.adapter.memory()[c.x + c.y * 640], 7) << c.x << "," << c.y;
    }
}

TEST(PutPixel, StoresTheLowEightBits) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    putPixel(video, 1, 0, 263);
    putPixel(video, 2, 0, -1);
    EXPECT_EQ(machine.adapter.pixel(1, 0), 7);
    EXPECT_EQ(machine.adapter.pixel(2, 0), 255);
}

TEST(SetVideoMode, SetsTheWidthAndPlacesBankZero) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode1024x768);
    EXPECT_EQ(video.screenWidth, 1024);
    setVideoMode(video, kMode640x480);
    putPixel(video, 639, 479, 1);
    const long calls = machine.adapter.windowCalls();
    setVideoMode(video, kTextMode);
    EXPECT_EQ(video.screenWidth, 640) << "text mode keeps the last graphics width";
    EXPECT_EQ(video.currentBank, 0);
    EXPECT_EQ(machine.adapter.windowCalls(), calls + 1) << "one window call, after text mode too";
    EXPECT_EQ(machine.adapter.bank(), 0);
}
