#include "platform/terminal/half_block_encoder.h"

#include <gtest/gtest.h>

namespace {
std::array<Rgb, 256> greyColours() {
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                                          static_cast<std::uint8_t>(i),
                                                                          static_cast<std::uint8_t>(i)};
    return colours;
}

int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(HalfBlockEncoder, UpperPixelIsForegroundLowerIsBackground) {
    const std::array<Rgb, 256> colours = greyColours();
    const std::uint8_t pixels[] = {10, 20, 30, 40};  // 2 x 2.
    HalfBlockEncoder encoder(true);
    encoder.resize(2, 1);
    std::string out;
    encoder.encode(FrameView{pixels, 2, 2, &colours}, out);
    EXPECT_EQ(out,
              "\x1b[0m\x1b[2J\x1b[1;1H"
              "\x1b[38;2;10;10;10m\x1b[48;2;30;30;30m\xE2\x96\x80"
              "\x1b[38;2;20;20;20m\x1b[48;2;40;40;40m\xE2\x96\x80\x1b[0m");
}

TEST(HalfBlockEncoder, SendsOnlyTheCellsThatChanged) {
    const std::array<Rgb, 256> colours = greyColours();
    std::uint8_t pixels[16] = {};  // 4 x 4.
    HalfBlockEncoder encoder(true);
    encoder.resize(4, 2);
    std::string first;
    encoder.encode(FrameView{pixels, 4, 4, &colours}, first);
    EXPECT_EQ(count(first, "\xE2\x96\x80"), 8);

    std::string unchanged;
    encoder.encode(FrameView{pixels, 4, 4, &colours}, unchanged);
    EXPECT_EQ(unchanged, "");

    pixels[3 * 4 + 2] = 200;  // Lower pixel of cell (2, 1).
    std::string changed;
    encoder.encode(FrameView{pixels, 4, 4, &colours}, changed);
    EXPECT_EQ(changed, "\x1b[2;3H\x1b[38;2;0;0;0m\x1b[48;2;200;200;200m\xE2\x96\x80\x1b[0m");

    encoder.forget();
    std::string whole;
    encoder.encode(FrameView{pixels, 4, 4, &colours}, whole);
    EXPECT_EQ(count(whole, "\xE2\x96\x80"), 8);
}

TEST(HalfBlockEncoder, FitsThePictureAndKeepsItsShape) {
    struct Case {
        int columns, rows;
        PictureLayout layout;
    };
    const Case cases[] = {
        {80, 24, {64, 48, 8, 0}},     // Height-bound: 48 pixel rows at 4:3 need 64 columns.
        {40, 50, {40, 30, 0, 17}},    // Width-bound: centred vertically.
        {200, 60, {160, 120, 20, 0}},
    };
    for (const Case& c : cases) {
        const PictureLayout layout = fitPicture(640, 480, c.columns, c.rows);
        EXPECT_EQ(layout.widthInCells, c.layout.widthInCells) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.heightInPixels, c.layout.heightInPixels) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.leftCell, c.layout.leftCell) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.topCell, c.layout.topCell) << c.columns << "x" << c.rows;
    }
}

TEST(HalfBlockEncoder, ApproximatesColoursWithoutTrueColour) {
    EXPECT_EQ(nearestXtermColour({0, 0, 0}), 16);
    EXPECT_EQ(nearestXtermColour({255, 0, 0}), 196);
    EXPECT_EQ(nearestXtermColour({255, 255, 255}), 231);
    EXPECT_EQ(nearestXtermColour({128, 128, 128}), 244);
    const std::array<Rgb, 256> colours = greyColours();
    const std::uint8_t pixels[] = {255, 0};
    HalfBlockEncoder encoder(false);
    encoder.resize(1, 1);
    std::string out;
    encoder.encode(FrameView{pixels, 1, 2, &colours}, out);
    EXPECT_NE(out.find("\x1b[38;5;231m\x1b[48;5;16m"), std::string::npos) << out;
}
