#include "picture/palette.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted_platform.h"

namespace {
using Colour = CardColour;

// Records the order of palette writes on top of the adapter.
class PaletteLog final : public VideoBios {
public:
    void setMode(std::int32_t) override {}
    void interrupt10(std::uint16_t, std::uint16_t, std::uint16_t) override {}
    void storeByte(std::uint32_t, std::uint8_t) override {}
    void setPaletteEntry(std::int32_t index, std::uint32_t packed) override {
        order.push_back(index);
        colours[index] = packed;
    }
    std::vector<int> order;
    std::map<int, std::uint32_t> colours;
};

PaletteLog load(void (*loader)(VideoBios&)) {
    PaletteLog log;
    loader(log);
    return log;
}
}  // namespace

TEST(Palette, GreyRamp) {
    const PaletteLog log = load(loadGreyPalette);
    ASSERT_EQ(log.order.size(), 256u);
    EXPECT_EQ(log.order.front(), 0);
    EXPECT_EQ(log.order.back(), 255);
    EXPECT_EQ(log.colours.at(3), 0u);
    EXPECT_EQ(log.colours.at(4), packColour(1, 1, 1));
    EXPECT_EQ(log.colours.at(255), packColour(63, 63, 63));
}

TEST(Palette, FourColourBands) {
    const PaletteLog log = load(loadFourColourPalette);
    const std::pair<int, std::uint32_t> entries[] = {
        {31, packColour(62, 62, 62)},
        {32, packColour(63, 63, 63)},
        {63, packColour(1, 1, 1)},
        {64, 0},
        {96, packColour(63, 0, 0)},
        {160, packColour(0, 63, 0)},
        {224, 0x3F0000},
        {255, packColour(0, 0, 1)},
    };
    for (const auto& [index, colour] : entries) EXPECT_EQ(log.colours.at(index), colour) << index;
    ASSERT_EQ(log.order.size(), 256u);
    const std::vector<int> firstStep(log.order.begin(), log.order.begin() + 9);
    EXPECT_EQ(firstStep, (std::vector<int>{0, 32, 64, 96, 128, 160, 192, 224, 1}));
}

TEST(Palette, ColourCube) {
    const PaletteLog log = load(loadRgbPalette);
    const std::pair<int, std::uint32_t> entries[] = {
        {1, packColour(0, 0, 10)},    {6, packColour(0, 10, 0)},     {36, 10},
        {43, packColour(10, 10, 10)}, {215, packColour(50, 50, 50)},
    };
    for (const auto& [index, colour] : entries) EXPECT_EQ(log.colours.at(index), colour) << index;
    EXPECT_EQ(log.order.size(), 216u);
    EXPECT_EQ(log.colours.count(216), 0u);
    EXPECT_TRUE(std::is_sorted(log.order.begin(), log.order.end()));
}

// Each palette by its number and name loads what its own loader loads, and its name reads back.
TEST(Palette, NumberNameAndLoaderBelongTogether) {
    struct Case {
        Palette palette;
        std::int32_t number;
        const char* name;
        void (*loader)(VideoBios&);
    };
    const Case cases[] = {{Palette::bands, 1, "bands", loadFourColourPalette},
                          {Palette::grey, 2, "grey", loadGreyPalette},
                          {Palette::cube, 3, "cube", loadRgbPalette}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<std::int32_t>(c.palette), c.number) << c.name;
        EXPECT_EQ(paletteName(c.palette), c.name);
        EXPECT_EQ(paletteNamed(c.name), c.palette) << c.name;
        PaletteLog byEnum;
        loadPalette(byEnum, c.palette);
        EXPECT_EQ(byEnum.colours, load(c.loader).colours) << c.name;
    }
    EXPECT_EQ(paletteNamed("gray"), Palette::grey);
    EXPECT_FALSE(paletteNamed("Grey")) << "names are exact";
    EXPECT_FALSE(paletteNamed("4 colours"));
}
