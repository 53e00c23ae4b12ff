#pragma once

#include <cstdint>

// The video modes that the program sets and the one video BIOS call that it makes, shared by the
// picture layer, which calls them, and the emulated adapter, which answers them.

inline constexpr std::int32_t kTextMode = 3;          // 80 x 25 colour text.
inline constexpr std::int32_t kMode640x480 = 0x101;   // 256 colours.
inline constexpr std::int32_t kMode1024x768 = 0x105;  // 256 colours.

// AX of interrupt 10h for display window control: with BX = 0 it moves bank DX into the window.
inline constexpr std::uint16_t kWindowControl = 0x4F05;

struct ModeSize {
    int width, height;
};

// The pixels of a graphics mode; 0 x 0 for text mode and any mode that is not set.
constexpr ModeSize modeSize(std::int32_t mode) {
    if (mode == kMode640x480) return {640, 480};
    if (mode == kMode1024x768) return {1024, 768};
    return {0, 0};
}
