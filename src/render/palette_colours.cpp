#include "render/palette_colours.h"

std::array<Rgb, 256> imageColours(PaletteChoice palette, ImageFormat format) {
    if (palette != PaletteChoice::grey || format != ImageFormat::targa) return shownColours(palette);
    std::array<Rgb, 256> levels{};
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const auto level = static_cast<std::uint8_t>(index);
        levels[index] = {level, level, level};
    }
    return levels;
}
