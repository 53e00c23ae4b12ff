#include "render/palette_colours.h"

#include "picture/palette.h"
#include "platform/emulated_adapter.h"
#include "platform/video_modes.h"

std::array<Rgb, 256> paletteColours(PaletteChoice palette) {
    EmulatedAdapter adapter;
    adapter.setMode(kMode640x480);
    switch (palette) {
        case PaletteChoice::grey: loadGreyPalette(adapter); break;
        case PaletteChoice::bands: loadFourColourPalette(adapter); break;
        case PaletteChoice::cube: loadRgbPalette(adapter); break;
    }
    return frameOf(adapter).colours;
}

std::array<Rgb, 256> imageColours(PaletteChoice palette, ImageFormat format) {
    if (palette != PaletteChoice::grey || format != ImageFormat::targa) return paletteColours(palette);
    std::array<Rgb, 256> levels{};
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const auto level = static_cast<std::uint8_t>(index);
        levels[index] = {level, level, level};
    }
    return levels;
}
