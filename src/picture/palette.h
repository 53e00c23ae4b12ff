#pragma once

#include "palette/palettes.h"

class VideoBios;

// The three fixed palettes (palette/palettes.h), written into the video BIOS one entry at a time
// with 6-bit components, in the order in which each palette sets them.

// Loads the palette into bios with the loader below that belongs to it.
void loadPalette(VideoBios& bios, Palette palette);

void loadGreyPalette(VideoBios& bios);
void loadFourColourPalette(VideoBios& bios);
void loadRgbPalette(VideoBios& bios);
