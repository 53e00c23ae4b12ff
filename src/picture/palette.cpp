#include "picture/palette.h"

#include "platform/video_bios.h"

namespace {
void setEntry(VideoBios& bios, int index, unsigned red, unsigned green, unsigned blue) {
    bios.setPaletteEntry(index, packColour(red, green, blue));
}

// The level at position k of a band: 0, 2, ..., 62, then 63, 61, ..., 1.
unsigned bandLevel(int k) { return static_cast<unsigned>(k < 32 ? 2 * k : 127 - 2 * k); }
}  // namespace

void loadGreyPalette(VideoBios& bios) {
    for (int n = 0; n < 256; ++n) {
        const auto level = static_cast<unsigned>(n / 4);
        setEntry(bios, n, level, level, level);
    }
}

// Written in 32 steps; step i sets the entries i, 32 + i, ..., 224 + i.
void loadFourColourPalette(VideoBios& bios) {
    for (int i = 0; i < 32; ++i) {
        for (int n = i; n < 256; n += 32) {
            const unsigned level = bandLevel(n % 64);
            switch (n / 64) {
                case 0: setEntry(bios, n, level, level, level); break;
                case 1: setEntry(bios, n, level, 0, 0); break;
                case 2: setEntry(bios, n, 0, level, 0); break;
                default: setEntry(bios, n, 0, 0, level); break;
            }
        }
    }
}

void loadRgbPalette(VideoBios& bios) {
    for (unsigned red = 0; red < 6; ++red) {
        for (unsigned green = 0; green < 6; ++green) {
            for (unsigned blue = 0; blue < 6; ++blue) {
                setEntry(bios, static_cast<int>(36 * red + 6 * green + blue), 10 * red, 10 * green, 10 * blue);
            }
        }
    }
}

std::string_view paletteName(Palette palette) {
    switch (palette) {
        case Palette::bands: return "bands";
        case Palette::grey: return "grey";
        case Palette::cube: return "cube";
    }
    return "none";
}

std::optional<Palette> paletteNamed(std::string_view name) {
    if (name == "gray") return Palette::grey;
    for (const Palette palette : {Palette::bands, Palette::grey, Palette::cube}) {
        if (name == paletteName(palette)) return palette;
    }
    return std::nullopt;
}

void loadPalette(VideoBios& bios, Palette palette) {
    switch (palette) {
        case Palette::bands: loadFourColourPalette(bios); return;
        case Palette::grey: loadGreyPalette(bios); return;
        case Palette::cube: loadRgbPalette(bios); return;
    }
}
