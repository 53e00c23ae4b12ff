/*
 * Sends a palette's packed colours to the video BIOS, with the three named loaders all going
 * through loadPalette.
 */
#include "picture/palette.h"

#include "platform/video_bios.h"

void loadPalette(VideoBios& bios, Palette palette) {
    // Only the indices listed are written, so a palette loaded earlier shows through at the
    // others.
    for (const PaletteEntry& entry : paletteEntries(palette))
        bios.setPaletteEntry(entry.index, packColour(entry.colour));
}

void loadGreyPalette(VideoBios& bios) { loadPalette(bios, Palette::grey); }
void loadFourColourPalette(VideoBios& bios) { loadPalette(bios, Palette::bands); }
void loadRgbPalette(VideoBios& bios) { loadPalette(bios, Palette::cube); }
