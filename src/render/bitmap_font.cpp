#include "render/bitmap_font.h"

namespace {
// A row of bits per byte, the most significant bit leftmost, for the characters 32 to 126.
constexpr std::uint8_t kGlyphs[95][kGlyphHeight] = {
#include "render/bitmap_font_glyphs.inc"
};

const std::uint8_t* glyphOf(char c) {
    const int code = static_cast<unsigned char>(c);
    return kGlyphs[code >= 32 && code <= 126 ? code - 32 : '?' - 32];
}
}  // namespace

void drawText(std::string_view text, std::int32_t x, std::int32_t y, std::uint8_t colour, IndexCanvas canvas) {
    for (const char c : text) {
        const std::uint8_t* glyph = glyphOf(c);
        for (std::int32_t row = 0; row < kGlyphHeight; ++row) {
            const std::int32_t py = y + row;
            if (py < 0 || py >= canvas.height) continue;
            for (std::int32_t column = 0; column < kGlyphWidth; ++column) {
                const std::int32_t px = x + column;
                if (px < 0 || px >= canvas.width || (glyph[row] & (0x80 >> column)) == 0) continue;
                canvas.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(canvas.width) +
                              static_cast<std::size_t>(px)] = colour;
            }
        }
        x += kGlyphWidth;
    }
}
