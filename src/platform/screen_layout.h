#pragma once

#include <algorithm>

// Where the picture and the status line go on a screen measured in units in which the picture's
// pixels are square (window pixels; half character cells in a terminal). The status line takes the
// bottom statusHeight units; the picture gets the largest area of its own shape above it, centred.
// Every display lays itself out here, so that they agree.
struct Area {
    int left, top, width, height;
};

struct ScreenLayout {
    Area picture;
    Area status;
};

inline ScreenLayout layoutScreen(int width, int height, int pictureWidth, int pictureHeight, int statusHeight) {
    const int above = std::max(height - statusHeight, 1);
    const int fittedWidth = std::max(std::min(width, above * pictureWidth / pictureHeight), 1);
    const int fittedHeight = std::max(fittedWidth * pictureHeight / pictureWidth, 1);
    return {{(width - fittedWidth) / 2, (above - fittedHeight) / 2, fittedWidth, fittedHeight},
            {0, above, width, height - above}};
}

// The layout with the picture shown at the largest whole multiple of its size that fits above the
// status line, centred there, so that every pixel is shown alike; unchanged when not even the
// picture's own size fits.
inline ScreenLayout inWholeMultiples(const ScreenLayout& layout, int pictureWidth, int pictureHeight) {
    const int width = layout.status.width;
    const int above = layout.status.top;
    const int scale = std::min(width / pictureWidth, above / pictureHeight);
    if (scale < 1) return layout;
    const int scaledWidth = pictureWidth * scale;
    const int scaledHeight = pictureHeight * scale;
    return {{(width - scaledWidth) / 2, (above - scaledHeight) / 2, scaledWidth, scaledHeight}, layout.status};
}
