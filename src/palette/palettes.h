#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The program's palettes as data: what each of them sets, the colours a video card holds (6-bit
// levels) and what a screen or an image shows for them (8-bit). The picture layer loads them
// through the video BIOS, the emulated adapter holds and shows them, and the renderer writes their
// colours into images, all from here.

// The palettes by the numbers the program has always given them, with one name each (the word on
// the status line, in the manual and the renderer's --palette value): the four colour bands, the
// grey ramp and the colour cube.
enum class Palette : std::int32_t { bands = 1, grey = 2, cube = 3 };

std::string_view paletteName(Palette palette);
// The palette of that name; "gray" is taken for grey too.
std::optional<Palette> paletteNamed(std::string_view name);

// One palette entry as the video card holds it: levels 0 to 63.
struct CardColour {
    std::uint8_t red, green, blue;
    bool operator==(const CardColour&) const = default;
};

// A colour as a screen or an image shows it: levels 0 to 255.
struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// The colour handed to the video BIOS: red + green * 256 + blue * 65536.
constexpr unsigned packColour(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }
constexpr unsigned packColour(CardColour colour) { return packColour(colour.red, colour.green, colour.blue); }
// The colour of a packed value, each level cut to its 6 bits.
constexpr CardColour unpackColour(std::uint32_t packed) {
    return {static_cast<std::uint8_t>(packed & 63), static_cast<std::uint8_t>((packed >> 8) & 63),
            static_cast<std::uint8_t>((packed >> 16) & 63)};
}

// The 8-bit intensity that a 6-bit palette level shows as.
constexpr std::uint8_t eightBitLevel(std::uint8_t level) {
    return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}
constexpr Rgb shownColour(CardColour colour) {
    return {eightBitLevel(colour.red), eightBitLevel(colour.green), eightBitLevel(colour.blue)};
}

// One entry that a palette sets.
struct PaletteEntry {
    std::int32_t index;
    CardColour colour;
    bool operator==(const PaletteEntry&) const = default;
};

// The entries that a palette sets, in the order in which it sets them:
// - grey: entry n is (n / 4, n / 4, n / 4), in index order;
// - bands: four bands of 64 entries (grey, red, green, blue), each rising to 63 and falling back,
//   written in 32 steps, step i setting the entries i, 32 + i, ..., 224 + i;
// - cube: a 6 x 6 x 6 colour cube in entries 0 to 215, levels 0 to 50, in index order; entries
//   216 to 255 are left alone.
std::vector<PaletteEntry> paletteEntries(Palette palette);

// What a video card holds after a graphics mode is set, before any palette is loaded: the grey ramp.
std::array<CardColour, 256> modeSetPalette();

// The colours that each index shows when palette is loaded right after a graphics mode set, as the
// program does: the cube's entries 216 to 255 keep the mode set's grey.
std::array<Rgb, 256> shownColours(Palette palette);
