/*
 * Builds each palette as a list of indexes with 6-bit colours and works out what a screen shows
 * for them. shownColours starts from the grey ramp of modeSetPalette, lays the palette's entries
 * over it and widens the levels to 8 bits last, so an index that the palette does not set keeps
 * its grey.
 */
#include "palette/palettes.h"

namespace {

// The level at position k of a band: 0, 2, ..., 62, then 63, 61, ..., 1.
std::uint8_t bandLevel(int k) { return static_cast<std::uint8_t>(k < 32 ? 2 * k : 127 - 2 * k); }

CardColour greyLevel(int n) {
    // Four neighbouring indexes share a level: 0 to 3 give 0, and 252 to 255 give 63, the highest
    // that 6 bits hold.
    const auto level = static_cast<std::uint8_t>(n / 4);
    return {level, level, level};
}

std::vector<PaletteEntry> greyEntries() {
    std::vector<PaletteEntry> entries;
    for (int n = 0; n < 256; ++n) entries.push_back({n, greyLevel(n)});
    return entries;
}

std::vector<PaletteEntry> bandEntries() {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 32; ++i) {
        // Each step sets two entries in every band, one rising and one falling: for i = 5, entries
        // 5 and 37 get grey 10 and 53, and 69 and 101 the same levels in red.
        for (int n = i; n < 256; n += 32) {
            const std::uint8_t level = bandLevel(n % 64);
            switch (n / 64) {
                case 0: entries.push_back({n, {level, level, level}}); break;
                case 1: entries.push_back({n, {level, 0, 0}}); break;
                case 2: entries.push_back({n, {0, level, 0}}); break;
                default: entries.push_back({n, {0, 0, level}}); break;
            }
        }
    }
    return entries;
}

std::vector<PaletteEntry> cubeEntries() {
    std::vector<PaletteEntry> entries;
    for (int red = 0; red < 6; ++red) {
        for (int green = 0; green < 6; ++green) {
            for (int blue = 0; blue < 6; ++blue) {
                // The index reads as three base-6 digits: red 1, green 2, blue 3 is entry 36 + 12
                // + 3 = 51, with levels 10, 20 and 30.
                entries.push_back({36 * red + 6 * green + blue,
                                   {static_cast<std::uint8_t>(10 * red), static_cast<std::uint8_t>(10 * green),
                                    static_cast<std::uint8_t>(10 * blue)}});
            }
        }
    }
    return entries;
}

}  // namespace

std::string_view paletteName(Palette palette) {
    switch (palette) {
        case Palette::bands: return "bands";
        case Palette::grey: return "grey";
        case Palette::cube: return "cube";
    }
    // Reached only by a value outside the enumeration; paletteNamed does not accept this word.
    return "none";
}

std::optional<Palette> paletteNamed(std::string_view name) {
    if (name == "gray") return Palette::grey;
    for (const Palette palette : {Palette::bands, Palette::grey, Palette::cube}) {
        if (name == paletteName(palette)) return palette;
    }
    return std::nullopt;
}

std::vector<PaletteEntry> paletteEntries(Palette palette) {
    switch (palette) {
        case Palette::bands: return bandEntries();
        case Palette::grey: return greyEntries();
        case Palette::cube: return cubeEntries();
    }
    return {};
}

std::array<CardColour, 256> modeSetPalette() {
    std::array<CardColour, 256> colours{};
    for (int n = 0; n < 256; ++n) colours[static_cast<std::size_t>(n)] = greyLevel(n);
    return colours;
}

std::array<Rgb, 256> shownColours(Palette palette) {
    std::array<CardColour, 256> held = modeSetPalette();
    for (const PaletteEntry& entry : paletteEntries(palette))
        held[static_cast<std::size_t>(entry.index)] = entry.colour;
    std::array<Rgb, 256> shown{};
    for (std::size_t n = 0; n < held.size(); ++n) shown[n] = shownColour(held[n]);
    return shown;
}
