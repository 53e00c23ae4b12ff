#pragma once

// The three fixed palettes, written one entry at a time with 6-bit components.

// Entry n is (n / 4, n / 4, n / 4).
void loadGreyPalette();
// Four bands of 64 entries (grey, red, green, blue), each rising to 63 and falling back.
void loadFourColourPalette();
// A 6 x 6 x 6 colour cube in entries 0 to 215, levels 0 to 50; entries 216 to 255 are left alone.
void loadRgbPalette();

// The colour handed to the platform: red + green * 256 + blue * 65536.
constexpr unsigned packColour(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }
