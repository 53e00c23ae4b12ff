#pragma once

#include <array>

#include "palette/palettes.h"
#include "render/render_options.h"

// The colours that an image stores: those the palette shows on screen (shownColours), except that
// a grey Targa keeps the program's own export layout, in which each pixel's three bytes all equal
// its palette index.
std::array<Rgb, 256> imageColours(PaletteChoice palette, ImageFormat format);
