#include "render/image_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "png_decode.h"
#include "render/palette_colours.h"
#include "test_trees.h"

TEST(ImageWriter, PngKeepsTheIndicesWithThePaletteAsPlte) {
    for (const PaletteChoice palette : {PaletteChoice::grey, PaletteChoice::bands, PaletteChoice::cube}) {
        const ImageShape shape{256, 3, shownColours(palette)};
        RecordingFile file;
        auto writer = makeImageWriter(ImageFormat::png, shape, file);
        std::vector<std::uint8_t> rows[3];
        for (std::uint8_t r = 0; r < 3; ++r) {
            for (int i = 0; i < 256; ++i) rows[r].push_back(static_cast<std::uint8_t>(i * (r + 1) + r));
            writer->writeRow(rows[r].data());
        }
        ASSERT_TRUE(writer->finish());
        const DecodedPng decoded = decodePng(file.recorded);
        EXPECT_EQ(decoded.width, 256u);
        EXPECT_EQ(decoded.height, 3u);
        EXPECT_EQ(decoded.bitDepth, 8);
        EXPECT_EQ(decoded.colourType, PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(decoded.palette.size(), 256u);
        for (std::size_t i = 0; i < 256; ++i) {
            const Rgb expected = shape.colours[i];
            EXPECT_EQ(Rgb({decoded.palette[i].red, decoded.palette[i].green, decoded.palette[i].blue}), expected) << i;
        }
        for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(decoded.rows[r], rows[r]) << r;
    }
}

// An image of several bands, deflated on one thread (whole, where libdeflate is built in) and on
// several: one valid stream either way, the rows read back as written, and the same file on any
// number of threads above one.
TEST(ImageWriter, PngOfManyBandsIsOneStreamWhateverTheThreads) {
    const ImageShape shape{1500, 2100, shownColours(PaletteChoice::cube)};
    std::vector<std::vector<std::uint8_t>> rows(2100, std::vector<std::uint8_t>(1500));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = static_cast<std::uint8_t>((x * x + y * 7) / 13);
    }
    std::string banded;
    for (const std::int32_t threads : {1, 3, 16}) {
        RecordingFile file;
        auto writer = makeImageWriter(ImageFormat::png, shape, file, threads);
        for (const auto& row : rows) writer->writeRow(row.data());
        ASSERT_TRUE(writer->finish());
        const DecodedPng decoded = decodePng(file.recorded);
        ASSERT_EQ(decoded.rows.size(), rows.size());
        for (std::size_t y = 0; y < rows.size(); ++y) ASSERT_EQ(decoded.rows[y], rows[y]) << threads << " row " << y;
        // libpng forgives a wrong checksum at the end; zlib itself does not.
        std::string unpacked(rows.size() * 1501, '\0');
        uLongf unpackedSize = unpacked.size();
        const std::string stream = imageDataOf(file.recorded);
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize,
                             reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
                  Z_OK)
            << threads;
        EXPECT_EQ(unpackedSize, unpacked.size());
        if (threads == 1) continue;
        if (banded.empty()) banded = file.recorded;
        EXPECT_EQ(file.recorded, banded) << threads;
    }
}

// The same row of noise 600 times, some 2.4 MB, many bands: each band starts from the end of the one
// before, so only the first row is stored as literals and every band after it is matches of the
// row above, within 15 per cent of the image data deflated as one stream at zlib's fastest level
// (the writer deflates at a fast level too, whose blocks lose some 60 bytes at each of the 31
// joins here). A band deflated from nothing would store its first row again (five times the size).
TEST(ImageWriter, PngBandsMatchAcrossTheirJoins) {
    constexpr std::int32_t kWidth = 4000;
    constexpr std::int32_t kHeight = 600;
    std::vector<std::uint8_t> row(kWidth);
    std::uint32_t state = 12345;
    for (std::uint8_t& index : row) {
        state = state * 1664525u + 1013904223u;
        index = static_cast<std::uint8_t>(state >> 24);
    }
    std::vector<std::uint8_t> imageData;
    for (std::int32_t y = 0; y < kHeight; ++y) {
        imageData.push_back(0);  // No filter.
        imageData.insert(imageData.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> packed(compressBound(imageData.size()));
    uLongf oneStream = packed.size();
    ASSERT_EQ(compress2(packed.data(), &oneStream, imageData.data(), imageData.size(), Z_BEST_SPEED), Z_OK);
    for (const std::int32_t threads : {1, 8}) {
        RecordingFile file;
        auto writer =
            makeImageWriter(ImageFormat::png, {kWidth, kHeight, shownColours(PaletteChoice::cube)}, file, threads);
        for (std::int32_t y = 0; y < kHeight; ++y) writer->writeRow(row.data());
        ASSERT_TRUE(writer->finish());
        EXPECT_LT(static_cast<double>(imageDataOf(file.recorded).size()), 1.15 * static_cast<double>(oneStream))
            << threads;
        const DecodedPng decoded = decodePng(file.recorded);
        ASSERT_EQ(decoded.rows.size(), static_cast<std::size_t>(kHeight));
        for (std::size_t y = 0; y < decoded.rows.size(); ++y)
            ASSERT_EQ(decoded.rows[y], row) << threads << " row " << y;
    }
}

TEST(ImageWriter, TargaStoresEachPixelsColourAfterTheProgramsHeader) {
    std::array<Rgb, 256> colours{};
    colours[1] = {10, 20, 30};
    colours[200] = {255, 0, 7};
    RecordingFile file;
    auto writer = makeImageWriter(ImageFormat::targa, {3, 2, colours}, file);
    const std::uint8_t rows[2][3] = {{1, 200, 0}, {200, 200, 1}};
    for (const auto& row : rows) writer->writeRow(row);
    EXPECT_TRUE(writer->finish());
    const std::string expected = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\3\0\2\0\x18\x20", 18) +
                                 std::string("\x1E\x14\x0A\x07\x00\xFF\x00\x00\x00", 9) +
                                 std::string("\x07\x00\xFF\x07\x00\xFF\x1E\x14\x0A", 9);
    EXPECT_EQ(file.recorded, expected);
}

TEST(PaletteColours, TheColoursThatTheWindowShows) {
    struct Case {
        PaletteChoice palette;
        int index;
        Rgb colour;
    };
    const Case cases[] = {
        {PaletteChoice::grey, 3, {0, 0, 0}},         {PaletteChoice::grey, 4, {4, 4, 4}},
        {PaletteChoice::grey, 255, {255, 255, 255}}, {PaletteChoice::bands, 32, {255, 255, 255}},
        {PaletteChoice::bands, 96, {255, 0, 0}},     {PaletteChoice::bands, 160, {0, 255, 0}},
        {PaletteChoice::bands, 255, {0, 0, 4}},      {PaletteChoice::cube, 1, {0, 0, 40}},
        {PaletteChoice::cube, 36, {40, 0, 0}},       {PaletteChoice::cube, 215, {203, 203, 203}},
        {PaletteChoice::cube, 216, {219, 219, 219}},  // Left by the mode set, as on screen.
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownColours(c.palette)[std::size_t(c.index)], c.colour) << int(c.palette) << " " << c.index;
    }
    const auto greyTarga = imageColours(PaletteChoice::grey, ImageFormat::targa);
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        ASSERT_EQ(greyTarga[std::size_t(i)], Rgb({level, level, level})) << i;
    }
    EXPECT_EQ(imageColours(PaletteChoice::cube, ImageFormat::targa), shownColours(PaletteChoice::cube));
}
