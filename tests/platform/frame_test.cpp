#include "platform/frame.h"

#include <gtest/gtest.h>

#include "platform/video_modes.h"

TEST(Frame, ShowsTheMemoryThroughThePaletteInEightBitColours) {
    EmulatedAdapter adapter;
    adapter.setMode(kMode640x480);
    adapter.setPaletteEntry(5, 0x003F2010);
    const Frame frame = frameOf(adapter);
    EXPECT_EQ(frame.pixels, adapter.memory());
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    EXPECT_EQ(frame.colours[5], (Rgb{65, 130, 255}));
    EXPECT_EQ(frame.colours[255], (Rgb{255, 255, 255}));  // The grey ramp that a mode set loads.

    adapter.setMode(kTextMode);
    EXPECT_EQ(frameOf(adapter).width, 0);
    EXPECT_EQ(frameOf(adapter).height, 0);
}
