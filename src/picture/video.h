#pragma once

#include <cstdint>

#include "platform/video_bios.h"
#include "platform/video_modes.h"

// Video modes and banked pixel output. Video memory holds one byte (a palette index) per pixel, row
// after row; the processor sees it through a 64 KB window that shows one bank at a time.

// The screen that pictures are drawn on: the video BIOS that this layer calls and what it keeps
// between calls. A fresh one is the state at program start: no graphics mode set yet, bank 0.
struct VideoLayer {
    explicit VideoLayer(VideoBios& target) : bios(target) {}

    VideoBios& bios;
    // Bytes per row of the last graphics mode set; 0 until one is set, kept through text mode.
    std::int32_t screenWidth = 0;
    // The bank this layer last placed in the window.
    std::int32_t currentBank = 0;
    // Whether drawTree computes its pictures into video memory, and the image writer its pixels and
    // its progress mark. A fuzzer that explores the program's states turns it off: a drawing then
    // keeps its rows' keyboard polls and varValues, which decide what the program does next, without
    // computing or storing a pixel, and an image file is written row by row as before, every pixel
    // black.
    bool drawsPixels = true;
};

// Sets the mode, then places bank 0 in the window (text mode included).
void setVideoMode(VideoLayer& video, std::int32_t mode);

// Stores the low 8 bits of value at (x, y), first moving the window when the pixel lies in a bank
// other than the one on show. Callers keep 0 <= x < video.screenWidth and y inside the mode.
void putPixel(VideoLayer& video, std::int32_t x, std::int32_t y, std::int32_t value);

// putPixel for count pixels from (x, y) to the right, with the same window calls before the same
// pixels; the pixels of one bank are stored together.
void putRow(VideoLayer& video, std::int32_t x, std::int32_t y, std::int32_t count, const std::int32_t* values);
