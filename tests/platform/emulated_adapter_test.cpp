#include "platform/emulated_adapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

TEST(EmulatedAdapter, StoresThroughTheWindowIntoTheBankOnShow) {
    EmulatedAdapter adapter;
    adapter.setMode(0x101);
    adapter.interrupt10(0x4F05, 0, 2);
    adapter.storeByte(0xA0000 + 5, 77);
    EXPECT_EQ(adapter.memory()[2 * 65536 + 5], 77);
    EXPECT_EQ(adapter.windowCalls(), 1);
    adapter.interrupt10(0x1234, 0, 3);
    EXPECT_EQ(adapter.windowCalls(), 1) << "only window control counts";
    EXPECT_EQ(adapter.bank(), 2);
}

TEST(EmulatedAdapter, DropsStoresOutsideWindowOrMemory) {
    EmulatedAdapter adapter;
    adapter.setMode(0x105);
    const std::uint64_t before = adapter.changeCount();
    adapter.storeByte(0x9FFFF, 1);
    adapter.storeByte(0xB0000, 1);
    adapter.interrupt10(0x4F05, 0, 12);  // Bank 12 begins past the 768 KB of memory.
    adapter.storeByte(0xA0000, 1);
    EXPECT_EQ(adapter.changeCount(), before);
    adapter.interrupt10(0x4F05, 0, 11);
    adapter.storeByte(0xA0000 + 65535, 9);
    EXPECT_EQ(adapter.memory()[EmulatedAdapter::kMemorySize - 1], 9);
}

TEST(EmulatedAdapter, PaletteTakesPackedSixBitComponents) {
    EmulatedAdapter adapter;
    adapter.setPaletteEntry(224, 0x3F0000);
    adapter.setPaletteEntry(36, 10);
    adapter.setPaletteEntry(7, 0x010203);
    adapter.setPaletteEntry(256, 0x3F3F3F);
    EXPECT_EQ(adapter.paletteEntry(224), (CardColour{0, 0, 63}));
    EXPECT_EQ(adapter.paletteEntry(36), (CardColour{10, 0, 0}));
    EXPECT_EQ(adapter.paletteEntry(7), (CardColour{3, 2, 1}));
}

TEST(EmulatedAdapter, ModesAndTheirSizes) {
    EmulatedAdapter adapter;
    EXPECT_FALSE(adapter.inGraphicsMode());
    adapter.setMode(0x101);
    EXPECT_EQ(adapter.width(), 640);
    EXPECT_EQ(adapter.height(), 480);
    adapter.setMode(0x105);
    EXPECT_EQ(adapter.width(), 1024);
    adapter.setMode(3);
    EXPECT_EQ(adapter.width(), 0);
    EXPECT_EQ(eightBitLevel(63), 255);
    EXPECT_EQ(eightBitLevel(32), 130);
    EXPECT_EQ(eightBitLevel(0), 0);
}

TEST(EmulatedAdapter, ResetGivesTheStateOfANewAdapter) {
    EmulatedAdapter adapter;
    adapter.setMode(0x105);
    adapter.interrupt10(0x4F05, 0, 11);
    adapter.storeByte(0xA0000 + 65535, 9);
    adapter.setPaletteEntry(7, 0x010203);
    adapter.reset();
    const EmulatedAdapter fresh;
    EXPECT_EQ(adapter.mode(), fresh.mode());
    EXPECT_EQ(adapter.bank(), fresh.bank());
    EXPECT_EQ(adapter.windowCalls(), fresh.windowCalls());
    EXPECT_EQ(adapter.changeCount(), fresh.changeCount());
    for (int index = 0; index < 256; ++index) EXPECT_EQ(adapter.paletteEntry(index), fresh.paletteEntry(index));
    EXPECT_TRUE(std::equal(adapter.memory(), adapter.memory() + EmulatedAdapter::kMemorySize, fresh.memory()));
}

// The adapter skips clearing memory it knows to be blank, so each way of storing must mark it.
TEST(EmulatedAdapter, SettingAGraphicsModeClearsWhatEitherStoreWrote) {
    const std::uint8_t bytes[] = {1, 2, 3};
    const std::function<void(EmulatedAdapter&)> stores[] = {
        [](EmulatedAdapter& adapter) { adapter.storeByte(0xA0000 + 100, 9); },
        [&bytes](EmulatedAdapter& adapter) { adapter.storeBytes(0xA0000 + 100, bytes, sizeof bytes); },
    };
    for (const auto& store : stores) {
        EmulatedAdapter adapter;
        adapter.setMode(0x101);
        store(adapter);
        ASSERT_NE(adapter.memory()[100], 0);
        adapter.setMode(0x101);
        EXPECT_EQ(std::count(adapter.memory(), adapter.memory() + EmulatedAdapter::kMemorySize, 0),
                  static_cast<std::ptrdiff_t>(EmulatedAdapter::kMemorySize));
    }
}
