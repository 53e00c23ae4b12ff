#include "platform/terminal/box_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/terminal/pixel_picture.h"

namespace {

std::array<Rgb, 256> greyColours() {
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        colours[static_cast<std::size_t>(i)] = {level, level, level};
    }
    return colours;
}

// The mean of sRGB levels in linear light, worked out in floating point.
int linearMean(const std::vector<int>& levels) {
    double sum = 0;
    for (const int level : levels) {
        const double v = level / 255.0;
        sum += v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const double mean = sum / static_cast<double>(levels.size());
    const double v = mean <= 0.0031308 ? mean * 12.92 : 1.055 * std::pow(mean, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(v * 255));
}

}  // namespace

TEST(BoxFilter, SpansCoverEverySourcePixelOnceWhenShrinkingAndAtLeastOneWhenGrowing) {
    for (const auto& [shown, source] : {std::pair{4, 10}, {213, 640}, {640, 640}, {7, 3}, {1280, 640}}) {
        int next = 0;
        for (int index = 0; index < shown; ++index) {
            const Span span = coveredSpan(index, shown, source);
            EXPECT_GE(span.end - span.begin, 1) << shown << " of " << source << " at " << index;
            if (shown <= source) {
                EXPECT_EQ(span.begin, next) << shown << " of " << source << " at " << index;
            }
            next = span.end;
        }
        EXPECT_EQ(next, source) << shown << " of " << source;
    }
}

TEST(BoxFilter, AveragesWhatEachShownPixelCovers) {
    const std::array<Rgb, 256> grey = greyColours();
    std::array<Rgb, 256> colours = grey;
    colours[1] = {255, 0, 0};
    colours[2] = {0, 0, 255};
    struct Case {
        const char* label;
        std::vector<std::uint8_t> pixels;  // 4 x 2.
        const std::array<Rgb, 256>* colours;
        int shownWidth, shownHeight;
        std::vector<Rgb> shown;
    };
    const Rgb half{188, 188, 188};  // Half the light of white.
    const Case cases[] = {
        {"flat colour stays exactly", {1, 1, 1, 1, 1, 1, 1, 1}, &colours, 2, 1, {{255, 0, 0}, {255, 0, 0}}},
        {"checkerboard turns mid-grey", {0, 255, 0, 255, 255, 0, 255, 0}, &grey, 2, 1, {half, half}},
        {"red and blue mix", {1, 2, 1, 2, 2, 1, 2, 1}, &colours, 1, 1, {{188, 0, 188}}},
        {"gradient keeps its order",
         {0, 40, 80, 120, 160, 200, 240, 255},
         &grey,
         2,
         1,
         {Rgb{static_cast<std::uint8_t>(linearMean({0, 40, 160, 200})),
              static_cast<std::uint8_t>(linearMean({0, 40, 160, 200})),
              static_cast<std::uint8_t>(linearMean({0, 40, 160, 200}))},
          Rgb{static_cast<std::uint8_t>(linearMean({80, 120, 240, 255})),
              static_cast<std::uint8_t>(linearMean({80, 120, 240, 255})),
              static_cast<std::uint8_t>(linearMean({80, 120, 240, 255}))}}},
        {"growing repeats pixels", {0, 255, 0, 255, 255, 0, 255, 0}, &grey, 8, 4, {}},
    };
    for (const Case& c : cases) {
        const FrameView frame{c.pixels.data(), 4, 2, c.colours};
        std::vector<std::uint8_t> rgb;
        scaleToRgb(frame, c.shownWidth, c.shownHeight, rgb);
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(c.shownWidth * c.shownHeight * 3)) << c.label;
        if (c.shown.empty()) {  // A whole multiple: every shown pixel is its source pixel's colour.
            for (int y = 0; y < c.shownHeight; ++y) {
                for (int x = 0; x < c.shownWidth; ++x) {
                    const Rgb expected = (*c.colours)[c.pixels[static_cast<std::size_t>(y / 2 * 4 + x / 2)]];
                    EXPECT_EQ(rgb[static_cast<std::size_t>((y * c.shownWidth + x) * 3)], expected.red)
                        << c.label << " " << x << "," << y;
                }
            }
            continue;
        }
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const Rgb got{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
            EXPECT_EQ(got, c.shown[i]) << c.label << " pixel " << i << ": " << int{got.red} << "," << int{got.green}
                                       << "," << int{got.blue};
        }
    }
}

// One pixel's mean is taken without the linear round trip; it must be what a span of that colour
// gives, for every level of every channel.
TEST(BoxFilter, OnePixelIsItsOwnMean) {
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                static_cast<std::uint8_t>(i * 7)};
    }
    const BoxFilter filter(colours);
    std::vector<std::uint8_t> pixels(512);
    for (int i = 0; i < 256; ++i)
        pixels[static_cast<std::size_t>(2 * i)] = pixels[static_cast<std::size_t>(2 * i + 1)] =
            static_cast<std::uint8_t>(i);
    const FrameView frame{pixels.data(), 2, 256, &colours};
    for (int y = 0; y < 256; ++y) {
        const Rgb one = filter.average(frame, {0, 1}, {y, y + 1});
        EXPECT_EQ(one, filter.average(frame, {0, 2}, {y, y + 1})) << "entry " << y;
        EXPECT_EQ(one, colours[static_cast<std::size_t>(y)]) << "entry " << y;
    }
}

TEST(BoxFilter, ShrunkenPaletteImagesUseTheNearestEntry) {
    const std::array<Rgb, 256> grey = greyColours();
    const std::uint8_t checkerboard[] = {0, 255, 255, 0};
    NearestEntry nearest(grey);
    std::vector<std::uint8_t> indices;
    scaleToIndices(FrameView{checkerboard, 2, 2, &grey}, 1, 1, nearest, indices);
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_NEAR(indices[0], 188, 4);  // Within the five-bit groups that share an answer.

    std::array<Rgb, 256> colours{};  // Every entry black but two.
    colours[9] = {200, 10, 10};
    colours[77] = {10, 10, 200};
    NearestEntry matcher(colours);
    EXPECT_EQ(matcher({190, 20, 0}), 9);
    EXPECT_EQ(matcher({0, 0, 255}), 77);
    EXPECT_EQ(matcher({5, 5, 5}), 0);  // Of the many black entries, the lowest.
}
