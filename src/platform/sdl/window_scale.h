#pragma once

#include <algorithm>

// The whole multiple of the picture (width x height) at which the window opens on a desktop of the
// given size: the largest that fits in about four fifths of it each way, so that the window leaves
// room for the desktop's panels and the window's own bar; at least 1.
constexpr int openingScale(int desktopWidth, int desktopHeight, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    const int scale = std::min(desktopWidth * 4 / 5 / width, desktopHeight * 4 / 5 / height);
    return std::max(scale, 1);
}
