#include "platform/terminal/sixel_encoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <vector>

namespace {

// What a sixel image draws, read back as a terminal would: the pixels that each register paints
// (-1 where none does) and the colours defined for the registers, in percent.
struct DecodedSixel {
    int width = 0, height = 0;
    std::vector<int> pixels;
    std::map<int, std::array<int, 3>> colours;
    int repeats = 0;  // How many runs came as !count.
};

int readNumber(std::string_view text, std::size_t& at) {
    int number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') number = number * 10 + (text[at++] - '0');
    return number;
}

DecodedSixel decodeSixel(std::string_view text) {
    DecodedSixel image;
    EXPECT_TRUE(text.starts_with("\x1bP")) << "no device control string";
    EXPECT_TRUE(text.ends_with("\x1b\\")) << "no string terminator";
    std::size_t at = text.find('q') + 1;
    EXPECT_EQ(text[at++], '"');
    readNumber(text, at);  // Pixel aspect: numerator ...
    ++at;
    readNumber(text, at);  // ... and denominator.
    ++at;
    image.width = readNumber(text, at);
    ++at;
    image.height = readNumber(text, at);
    image.pixels.assign(static_cast<std::size_t>(image.width * image.height), -1);
    int x = 0, band = 0, colour = 0;
    const auto paint = [&](char sixel, int count) {
        for (int i = 0; i < count; ++i, ++x) {
            for (int bit = 0; bit < 6; ++bit) {
                if (((sixel - '?') >> bit & 1) == 0) continue;
                const int y = band * 6 + bit;
                EXPECT_LT(y, image.height) << "a pixel below the image";
                EXPECT_LT(x, image.width) << "a pixel right of the image";
                if (y < image.height && x < image.width)
                    image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
            }
        }
    };
    const std::size_t end = text.size() - 2;
    while (at < end) {
        const char c = text[at++];
        if (c == '#') {
            colour = readNumber(text, at);
            if (text[at] != ';') continue;
            ++at;
            EXPECT_EQ(readNumber(text, at), 2) << "colours are given as RGB";
            std::array<int, 3> rgb{};
            for (int& part : rgb) {
                ++at;
                part = readNumber(text, at);
            }
            image.colours[colour] = rgb;
        } else if (c == '!') {
            const int count = readNumber(text, at);
            ++image.repeats;
            paint(text[at++], count);
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else {
            EXPECT_TRUE(c >= '?' && c <= '~') << "stray byte " << int{c};
            paint(c, 1);
        }
    }
    return image;
}

std::array<Rgb, 256> someColours() {
    std::array<Rgb, 256> colours{};
    colours[0] = {0, 0, 0};
    colours[3] = {255, 0, 0};
    colours[17] = {0, 128, 255};
    colours[255] = {255, 255, 255};
    return colours;
}

}  // namespace

TEST(SixelEncoder, DecodesBackToThePixelsAndColours) {
    // 7 x 8: two bands, the second of two rows; a run of seven, single pixels, four colours.
    const std::vector<std::uint8_t> pixels = {
        3,   3,   3,   3,   3,  3,  3,    //
        0,   17,  0,   17,  0,  17, 0,    //
        255, 255, 255, 255, 0,  0,  0,    //
        3,   0,   0,   0,   0,  0,  17,   //
        3,   0,   0,   0,   0,  0,  17,   //
        3,   3,   3,   17,  17, 17, 17,   //
        0,   0,   0,   0,   0,  0,  255,  //
        17,  17,  17,  17,  17, 17, 17,   //
    };
    std::string out;
    appendSixelImage(pixels.data(), 7, 8, someColours(), out);
    const DecodedSixel image = decodeSixel(out);
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 8);
    for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(image.pixels[i], pixels[i]) << "pixel " << i;
    const std::map<int, std::array<int, 3>> percent = {
        {0, {0, 0, 0}}, {3, {100, 0, 0}}, {17, {0, 50, 100}}, {255, {100, 100, 100}}};
    EXPECT_EQ(image.colours, percent) << "only the colours used, in percent";
    EXPECT_GE(image.repeats, 1) << "the run of seven is sent as a repeat: " << out;
}

namespace {
// The images of a frame, which ends with the question that the terminal answers once it has drawn them.
std::string imagesOf(const std::string& frame) {
    EXPECT_TRUE(frame.ends_with("\x1b[c")) << "no device attributes asked for after the frame";
    const std::size_t start = frame.find("\x1bP");
    return start == std::string::npos ? "" : frame.substr(start, frame.size() - 3 - start);
}
}  // namespace

TEST(SixelEncoder, RedrawsOnlyTheCharacterRowsThatChanged) {
    const std::array<Rgb, 256> colours = someColours();
    std::vector<std::uint8_t> pixels(8 * 6, 3);  // 8 x 6 on cells of 4 x 2 pixels: three rows of cells.
    SixelEncoder encoder;
    encoder.resize({10, 4, 4, 2});
    std::string first;
    encoder.encode(FrameView{pixels.data(), 8, 6, &colours}, first);
    EXPECT_TRUE(first.starts_with("\x1b[2J\x1b[1;5H\x1bP")) << first;  // Centred: columns 4 and 5.
    EXPECT_EQ(decodeSixel(imagesOf(first)).height, 6);

    std::string unchanged;
    encoder.encode(FrameView{pixels.data(), 8, 6, &colours}, unchanged);
    EXPECT_EQ(unchanged, "");

    pixels[3 * 8 + 5] = 17;  // Row 3: the second row of cells.
    std::string changed;
    encoder.encode(FrameView{pixels.data(), 8, 6, &colours}, changed);
    ASSERT_TRUE(changed.starts_with("\x1b[2;5H\x1bP")) << changed;
    const DecodedSixel strip = decodeSixel(imagesOf(changed));
    EXPECT_EQ(strip.height, 2);
    EXPECT_EQ(strip.pixels[1 * 8 + 5], 17);
    EXPECT_EQ(changed.find("\x1bP", changed.find("\x1bP") + 1), std::string::npos) << "one image only";

    encoder.forget();
    std::string whole;
    encoder.encode(FrameView{pixels.data(), 8, 6, &colours}, whole);
    EXPECT_EQ(decodeSixel(imagesOf(whole)).height, 6);

    std::string erased;
    encoder.erase(erased);
    EXPECT_EQ(erased, "\x1b[2J");
}

TEST(SixelEncoder, TheDeviceAttributesAnswerAFrame) {
    const SixelEncoder encoder;
    EXPECT_TRUE(encoder.pacedByAnswers());
    EXPECT_TRUE(encoder.acknowledges("\x1b[?63;1;2;4;6;9;15;16;22;28c"));
    EXPECT_FALSE(encoder.acknowledges("\x1b[?1;0;256S"));
    EXPECT_FALSE(encoder.acknowledges("\x1b[6;13;6t"));
    EXPECT_FALSE(encoder.acknowledges("\x1b_Gi=7;OK\x1b\\"));
}
