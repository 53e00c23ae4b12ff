#include "platform/terminal/half_block_encoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::array<Rgb, 256> greyColours() {
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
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
    encoder.resize({2, 1});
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
    encoder.resize({4, 2});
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
        {80, 24, {64, 48, 8, 0}},   // Height-bound: 48 pixel rows at 4:3 need 64 columns.
        {40, 50, {40, 30, 0, 17}},  // Width-bound: centred vertically.
        {200, 60, {160, 120, 20, 0}},
        // The largest size a terminal can claim: the picture at its bound, in the middle.
        {65535,
         65535,
         {kMaxPictureColumns, 2 * kMaxPictureRows, (65535 - kMaxPictureColumns) / 2, (65535 - kMaxPictureRows) / 2}},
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
    encoder.resize({1, 1});
    std::string out;
    encoder.encode(FrameView{pixels, 1, 2, &colours}, out);
    EXPECT_NE(out.find("\x1b[38;5;231m\x1b[48;5;16m"), std::string::npos) << out;
}

TEST(HalfBlockEncoder, EachHalfBlockIsTheMeanOfThePixelsItCovers) {
    std::array<Rgb, 256> colours = greyColours();
    colours[5] = {10, 20, 30};
    const std::string block = "\xE2\x96\x80";
    const std::string start = "\x1b[0m\x1b[2J\x1b[1;1H";
    struct Case {
        const char* label;
        std::array<std::uint8_t, 16> pixels;  // 4 x 4, shown on 2 x 1 cells: each half block covers 2 x 2.
        bool trueColour;
        std::string expected;
    };
    const std::array<std::uint8_t, 16> flat = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    const std::array<std::uint8_t, 16> checkerboard = {0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0};
    const std::array<std::uint8_t, 16> gradient = {0, 85, 170, 255, 0, 85, 170, 255, 0, 85, 170, 255, 0, 85, 170, 255};
    const Case cases[] = {
        {"flat colour, 24-bit", flat, true,
         start + "\x1b[38;2;10;20;30m\x1b[48;2;10;20;30m" + block + block + "\x1b[0m"},
        {"flat colour, 256", flat, false, start + "\x1b[38;5;233m\x1b[48;5;233m" + block + block + "\x1b[0m"},
        {"checkerboard, 24-bit: half the light", checkerboard, true,
         start + "\x1b[38;2;188;188;188m\x1b[48;2;188;188;188m" + block + block + "\x1b[0m"},
        {"checkerboard, 256", checkerboard, false, start + "\x1b[38;5;250m\x1b[48;5;250m" + block + block + "\x1b[0m"},
        {"gradient, 24-bit", gradient, true,
         start + "\x1b[38;2;60;60;60m\x1b[48;2;60;60;60m" + block + "\x1b[38;2;218;218;218m\x1b[48;2;218;218;218m" +
             block + "\x1b[0m"},
        {"gradient, 256", gradient, false,
         start + "\x1b[38;5;237m\x1b[48;5;237m" + block + "\x1b[38;5;253m\x1b[48;5;253m" + block + "\x1b[0m"},
    };
    for (const Case& c : cases) {
        HalfBlockEncoder encoder(c.trueColour);
        encoder.resize({2, 1});
        std::string out;
        encoder.encode(FrameView{c.pixels.data(), 4, 4, &colours}, out);
        EXPECT_EQ(out, c.expected) << c.label;
    }
}

// A terminal that claims the largest size gets a frame of the bounded picture's cells, not one of
// four billion.
TEST(HalfBlockEncoder, AFrameOfTheLargestTerminalStaysWithinTheBound) {
    const std::array<Rgb, 256> colours = greyColours();
    const std::vector<std::uint8_t> pixels(640 * 480, 7);
    HalfBlockEncoder encoder(true);
    encoder.resize({65535, 65535});
    std::string out;
    encoder.encode(FrameView{pixels.data(), 640, 480, &colours}, out);
    EXPECT_EQ(count(out, "\xE2\x96\x80"), kMaxPictureColumns * kMaxPictureRows);
    const ShownPixels shown = encoder.shownPixels(640, 480);
    EXPECT_EQ(shown.across, kMaxPictureColumns);
    EXPECT_EQ(shown.down, 2 * kMaxPictureRows);
}
