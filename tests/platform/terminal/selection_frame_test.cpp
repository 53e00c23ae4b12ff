#include "platform/terminal/selection_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/terminal/box_filter.h"
#include "platform/terminal/pixel_picture.h"

namespace {
constexpr Rgb kGrey{130, 130, 130}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

Rgb shownAt(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    const std::uint8_t* at = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {at[0], at[1], at[2]};
}
}  // namespace

// Through the middle of the cell, at every scale, the shown picture differs only in the rings, each
// pure (not blurred into the picture) and inside the cell: bright, dark, then dark, bright, each two
// shown pixels thick, or one source pixel where a source pixel is shown larger than that.
TEST(SelectionFrame, EachRingIsTheThinnestThatShowsTwoPixelsWhole) {
    std::array<Rgb, 256> colours{};
    colours[0] = kGrey;
    colours[1] = kWhite;
    const std::vector<std::uint8_t> pixels(640 * 480, 0);
    const FrameView picture{pixels.data(), 640, 480, &colours};
    const PictureRect cell{200, 160, 400, 320};
    const struct {
        ShownPixels shown;
        std::size_t ringPixels;  // Shown pixels across each ring.
    } scales[] = {{{640, 480}, 2}, {{1280, 960}, 2}, {{1920, 1440}, 3}, {{512, 384}, 2}, {{64, 48}, 2}, {{61, 46}, 2}};
    for (const auto [shown, ringPixels] : scales) {
        std::vector<std::uint8_t> copy;
        const FrameView framed = frameSelection(picture, cell, shown, copy);
        std::vector<std::uint8_t> plainRgb, framedRgb;
        scaleToRgb(picture, shown.across, shown.down, plainRgb);
        scaleToRgb(framed, shown.across, shown.down, framedRgb);
        const int middleX = 300 * shown.across / 640, middleY = 240 * shown.down / 480;
        std::vector<Rgb> down, across;
        for (int y = 0; y < shown.down; ++y) {
            const Rgb colour = shownAt(framedRgb, shown.across, middleX, y);
            if (colour == shownAt(plainRgb, shown.across, middleX, y)) continue;
            down.push_back(colour);
            const Span rows = coveredSpan(y, shown.down, 480);
            EXPECT_TRUE(rows.begin >= cell.y0 && rows.end <= cell.y1) << shown.across << " row " << y;
        }
        for (int x = 0; x < shown.across; ++x) {
            const Rgb colour = shownAt(framedRgb, shown.across, x, middleY);
            if (colour == shownAt(plainRgb, shown.across, x, middleY)) continue;
            across.push_back(colour);
            const Span columns = coveredSpan(x, shown.across, 640);
            EXPECT_TRUE(columns.begin >= cell.x0 && columns.end <= cell.x1) << shown.across << " column " << x;
        }
        std::vector<Rgb> rings;
        for (const Rgb ring : {kWhite, kBlack, kBlack, kWhite}) rings.insert(rings.end(), ringPixels, ring);
        EXPECT_EQ(down, rings) << shown.across << " x " << shown.down;
        EXPECT_EQ(across, rings) << shown.across << " x " << shown.down;
    }
    EXPECT_EQ(pixels, std::vector<std::uint8_t>(640 * 480, 0)) << "the picture itself is left alone";
}
