#include "platform/terminal/selection_frame.h"

#include <algorithm>

#include "platform/terminal/box_filter.h"

namespace {

// The bands of source pixels that a ring takes on each side; empty spans where there is no room.
struct Ring {
    Span left, right, top, bottom;
};

// The source pixels of the first shown pixel that starts at or after `from`.
Span firstShownFrom(int from, int shownSize, int sourceSize) {
    for (int index = 0; index < shownSize; ++index) {
        const Span span = coveredSpan(index, shownSize, sourceSize);
        if (span.begin >= from) return span;
    }
    return {sourceSize, sourceSize};
}

// The source pixels of the last shown pixel that ends at or before `to`.
Span lastShownTo(int to, int shownSize, int sourceSize) {
    for (int index = shownSize - 1; index >= 0; --index) {
        const Span span = coveredSpan(index, shownSize, sourceSize);
        if (span.end <= to) return span;
    }
    return {0, 0};
}

Ring ringInside(PictureRect area, ShownPixels shown, int width, int height) {
    return {firstShownFrom(area.x0, shown.across, width), lastShownTo(area.x1, shown.across, width),
            firstShownFrom(area.y0, shown.down, height), lastShownTo(area.y1, shown.down, height)};
}

bool hasRoom(const Ring& ring) { return ring.left.end <= ring.right.begin && ring.top.end <= ring.bottom.begin; }

void fillRect(std::vector<std::uint8_t>& pixels, int width, Span xs, Span ys, std::uint8_t entry) {
    for (int y = ys.begin; y < ys.end; ++y) {
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + xs.begin, xs.end - xs.begin, entry);
    }
}

void fillRing(std::vector<std::uint8_t>& pixels, int width, const Ring& ring, std::uint8_t entry) {
    const Span across{ring.left.begin, ring.right.end}, down{ring.top.begin, ring.bottom.end};
    fillRect(pixels, width, across, ring.top, entry);
    fillRect(pixels, width, across, ring.bottom, entry);
    fillRect(pixels, width, ring.left, down, entry);
    fillRect(pixels, width, ring.right, down, entry);
}

int luminance(Rgb colour) { return 2126 * colour.red + 7152 * colour.green + 722 * colour.blue; }

}  // namespace

FrameView frameSelection(const FrameView& picture, PictureRect cell, ShownPixels shown,
                         std::vector<std::uint8_t>& copy) {
    const auto size = static_cast<std::size_t>(picture.width) * picture.height;
    copy.assign(picture.pixels, picture.pixels + size);
    const FrameView framed{copy.data(), picture.width, picture.height, picture.colours};
    const PictureRect area{std::max(cell.x0, 0), std::max(cell.y0, 0), std::min(cell.x1, picture.width),
                           std::min(cell.y1, picture.height)};
    const Ring outer = ringInside(area, shown, picture.width, picture.height);
    if (!hasRoom(outer)) return framed;
    const Ring inner = ringInside({outer.left.end, outer.top.end, outer.right.begin, outer.bottom.begin}, shown,
                                  picture.width, picture.height);

    const auto& colours = *picture.colours;
    const auto byLuminance = [](Rgb a, Rgb b) { return luminance(a) < luminance(b); };
    const auto brightest = std::max_element(colours.begin(), colours.end(), byLuminance) - colours.begin();
    const auto darkest = std::min_element(colours.begin(), colours.end(), byLuminance) - colours.begin();
    fillRing(copy, picture.width, outer, static_cast<std::uint8_t>(brightest));
    if (hasRoom(inner)) fillRing(copy, picture.width, inner, static_cast<std::uint8_t>(darkest));
    return framed;
}
