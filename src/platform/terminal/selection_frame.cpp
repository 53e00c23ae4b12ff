#include "platform/terminal/selection_frame.h"

#include <algorithm>

#include "platform/terminal/box_filter.h"

namespace {

// The bands of source pixels that a ring takes on each side; empty spans where there is no room.
struct Ring {
    Span left, right, top, bottom;
};

// Each ring covers at least this many shown pixels across its width.
constexpr int kRingShownPixels = 2;

// The band of source pixels that starts with the first shown pixel at or after `from` and ends
// with a shown pixel, at least kRingShownPixels of them wide: the union of whole shown pixels,
// and where a source pixel is shown larger, whole source pixels.
Span bandFrom(int from, int shownSize, int sourceSize) {
    int index = 0;
    while (index < shownSize && coveredSpan(index, shownSize, sourceSize).begin < from) ++index;
    if (index == shownSize) return {sourceSize, sourceSize};
    Span band = coveredSpan(index, shownSize, sourceSize);
    for (int inside = 0; index < shownSize; ++index, ++inside) {
        const Span span = coveredSpan(index, shownSize, sourceSize);
        if (span.end <= band.end) continue;
        if (inside >= kRingShownPixels) break;
        band.end = span.end;
    }
    return band;
}

// The same band, ending with the last shown pixel that ends at or before `to`.
Span bandTo(int to, int shownSize, int sourceSize) {
    int index = shownSize - 1;
    while (index >= 0 && coveredSpan(index, shownSize, sourceSize).end > to) --index;
    if (index < 0) return {0, 0};
    Span band = coveredSpan(index, shownSize, sourceSize);
    for (int inside = 0; index >= 0; --index, ++inside) {
        const Span span = coveredSpan(index, shownSize, sourceSize);
        if (span.begin >= band.begin) continue;
        if (inside >= kRingShownPixels) break;
        band.begin = span.begin;
    }
    return band;
}

Ring ringInside(PictureRect area, ShownPixels shown, int width, int height) {
    return {bandFrom(area.x0, shown.across, width), bandTo(area.x1, shown.across, width),
            bandFrom(area.y0, shown.down, height), bandTo(area.y1, shown.down, height)};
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
