#pragma once

#include <array>

#include "platform/frame.h"
#include "render/render_options.h"

// The 8-bit colours that the program's window shows for each palette index under the palette: the
// program's own palette loaders run against an emulated adapter just after a graphics mode set, so
// that the colour cube's entries 216 to 255 show what they show on screen.
std::array<Rgb, 256> paletteColours(PaletteChoice palette);

// The colours that an image stores: the palette's, except that a grey Targa keeps the program's
// own export layout, in which each pixel's three bytes all equal its palette index.
std::array<Rgb, 256> imageColours(PaletteChoice palette, ImageFormat format);
