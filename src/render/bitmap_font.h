#pragma once

#include <cstdint>
#include <string_view>

// A 6 x 10 bitmap font for printable ASCII, built in (the public-domain misc-fixed 6x10); any
// other byte shows as '?'.
inline constexpr std::int32_t kGlyphWidth = 6;
inline constexpr std::int32_t kGlyphHeight = 10;

// A picture of palette indices, row after row, width bytes each.
struct IndexCanvas {
    std::uint8_t* pixels;
    std::int32_t width, height;
};

// Sets the pixels of text's glyphs to colour, the first glyph's top-left corner at (x, y), one
// glyph width apart; whatever falls outside the canvas is left out.
void drawText(std::string_view text, std::int32_t x, std::int32_t y, std::uint8_t colour, IndexCanvas canvas);
