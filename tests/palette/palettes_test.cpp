#include "palette/palettes.h"

#include <gtest/gtest.h>

#include <set>

#include "picture/palette.h"
#include "platform/emulated_adapter.h"
#include "platform/frame.h"
#include "platform/video_modes.h"

namespace {
constexpr Palette kPalettes[] = {Palette::bands, Palette::grey, Palette::cube};
}  // namespace

// The colours that the renderer writes and the viewer shows are what the window shows once G has
// set the mode and loaded the palette into the adapter.
TEST(Palettes, ShownColoursAreWhatTheAdapterShowsAfterAModeSetAndALoad) {
    for (const Palette palette : kPalettes) {
        EmulatedAdapter adapter;
        adapter.setMode(kMode640x480);
        loadPalette(adapter, palette);
        EXPECT_EQ(frameOf(adapter).colours, shownColours(palette)) << paletteName(palette);
    }
    EmulatedAdapter adapter;
    adapter.setMode(kMode640x480);
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(adapter.paletteEntry(n), modeSetPalette()[static_cast<std::size_t>(n)]) << n;
    }
}

// Every palette sets each index at most once, inside the table, with 6-bit levels; the colour a
// packed value carries survives the way to the card and back.
TEST(Palettes, EntriesAreDistinctSixBitAndSurvivePacking) {
    const std::size_t sizes[] = {256, 256, 216};
    for (std::size_t p = 0; p < 3; ++p) {
        const std::vector<PaletteEntry> entries = paletteEntries(kPalettes[p]);
        EXPECT_EQ(entries.size(), sizes[p]) << paletteName(kPalettes[p]);
        std::set<std::int32_t> indices;
        for (const PaletteEntry& entry : entries) {
            EXPECT_TRUE(indices.insert(entry.index).second) << paletteName(kPalettes[p]) << " " << entry.index;
            EXPECT_GE(entry.index, 0);
            EXPECT_LE(entry.index, 255);
            EXPECT_LE(std::max({entry.colour.red, entry.colour.green, entry.colour.blue}), 63) << entry.index;
            EXPECT_EQ(unpackColour(packColour(entry.colour)), entry.colour) << entry.index;
        }
    }
    EXPECT_EQ(unpackColour(0xFFFFFFFF), (CardColour{63, 63, 63})) << "each level cut to 6 bits";
}

TEST(Palettes, SixBitLevelsShowAsEightBit) {
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 0}, {1, 4}, {16, 65}, {32, 130}, {63, 255}};
    for (const auto& [level, shown] : cases) EXPECT_EQ(eightBitLevel(level), shown) << int(level);
    EXPECT_EQ(shownColour({63, 32, 0}), (Rgb{255, 130, 0}));
}
