/*
 * Draws a tree into a buffer of palette indices and encodes that buffer as a PNG held in memory.
 * The only state kept between calls is the table of palette colours, filled at the first call.
 */
#include "gallery/pictures.h"

#include <vector>

#include "picture/picture_rows.h"
#include "platform/files.h"
#include "render/image_writer.h"
#include "render/palette_colours.h"

namespace {

// The PNG's bytes gathered in memory.
class MemoryFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override { content.append(bytes); }
    void flush() override {}

    std::string content;
};

// Each palette's colours come from running its loader against an emulated adapter: made once, not
// at every publish.
const std::array<Rgb, 256>& pngColours(Palette palette) {
    // Initialised once even when several threads arrive together, as the language guarantees for a
    // local static.
    static const std::array<std::array<Rgb, 256>, 3> colours = {
        imageColours(Palette::bands, ImageFormat::png),
        imageColours(Palette::grey, ImageFormat::png),
        imageColours(Palette::cube, ImageFormat::png),
    };
    // The index is the distance from Palette::bands, so the enumerators bands, grey and cube must
    // stay consecutive and in the order of the array above.
    return colours[static_cast<std::size_t>(palette) - static_cast<std::size_t>(Palette::bands)];
}

}  // namespace

std::string renderPng(const Tree& tree, Palette palette, std::int32_t width, std::int32_t height) {
    PictureRows rows(tree, width, height);
    // One byte for each pixel, row after row: at width 256, row 2 starts at index 512.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    rows.compute(0, height, indices.data());
    MemoryFile file;
    const ImageShape shape{width, height, pngColours(palette)};
    std::unique_ptr<ImageWriter> writer = makePngWriter(shape, file, 1);
    for (std::int32_t row = 0; row < height; ++row) {
        writer->writeRow(indices.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width));
    }
    // An empty string tells the caller that encoding failed.
    if (!writer->finish()) return {};
    return file.content;
}
