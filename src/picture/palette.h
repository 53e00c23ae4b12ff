#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class VideoBios;

// The three fixed palettes, written one entry at a time with 6-bit components.

// The palettes by the numbers the program has always given them, with one name each (the word on
// the status line, in the manual and the renderer's --palette value): the four colour bands, the
// grey ramp and the colour cube.
enum class Palette : std::int32_t { bands = 1, grey = 2, cube = 3 };

std::string_view paletteName(Palette palette);
// The palette of that name; "gray" is taken for grey too.
std::optional<Palette> paletteNamed(std::string_view name);
// Loads the palette into bios with the loader below that belongs to it.
void loadPalette(VideoBios& bios, Palette palette);

// Entry n is (n / 4, n / 4, n / 4).
void loadGreyPalette(VideoBios& bios);
// Four bands of 64 entries (grey, red, green, blue), each rising to 63 and falling back.
void loadFourColourPalette(VideoBios& bios);
// A 6 x 6 x 6 colour cube in entries 0 to 215, levels 0 to 50; entries 216 to 255 are left alone.
void loadRgbPalette(VideoBios& bios);

// The colour handed to the platform: red + green * 256 + blue * 65536.
constexpr unsigned packColour(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }
