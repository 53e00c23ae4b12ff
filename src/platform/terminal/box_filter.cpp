#include "platform/terminal/box_filter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLinearMax = 65535;

// sRGB levels in linear light on 0 to 65535; strictly increasing, so every level comes back from
// its own linear value exactly.
const std::array<std::uint16_t, 256>& linearLevels() {
    static const std::array<std::uint16_t, 256> levels = [] {
        std::array<std::uint16_t, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double v = level / 255.0;
            const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            table[static_cast<std::size_t>(level)] = static_cast<std::uint16_t>(std::lround(linear * kLinearMax));
        }
        return table;
    }();
    return levels;
}

std::uint8_t srgbLevel(std::uint32_t linear) {
    const auto& levels = linearLevels();
    const auto above = std::lower_bound(levels.begin(), levels.end(), linear);
    if (above == levels.begin()) return 0;
    if (above == levels.end()) return 255;
    const auto below = above - 1;
    const bool belowIsNearer = linear - *below < *above - linear;
    return static_cast<std::uint8_t>((belowIsNearer ? below : above) - levels.begin());
}

int squaredDistance(Rgb a, Rgb b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

}  // namespace

Span coveredSpan(int index, int shownSize, int sourceSize) {
    const int begin = static_cast<int>(static_cast<long long>(index) * sourceSize / shownSize);
    const int end = static_cast<int>(static_cast<long long>(index + 1) * sourceSize / shownSize);
    return {begin, std::max(end, begin + 1)};
}

BoxFilter::BoxFilter(const std::array<Rgb, 256>& colours) {
    const auto& levels = linearLevels();
    for (std::size_t entry = 0; entry < 256; ++entry) {
        linearColours[entry] = {levels[colours[entry].red], levels[colours[entry].green], levels[colours[entry].blue]};
    }
}

Rgb BoxFilter::average(const FrameView& frame, Span xs, Span ys) const {
    // A picture shown at least at its size covers one pixel a time, whose mean is its own colour
    // (every level comes back from its linear value exactly); that is most of a large terminal.
    if (xs.end - xs.begin == 1 && ys.end - ys.begin == 1) {
        return (*frame.colours)[frame.pixels[static_cast<std::size_t>(ys.begin) * frame.width + xs.begin]];
    }
    std::uint64_t red = 0, green = 0, blue = 0;
    for (int y = ys.begin; y < ys.end; ++y) {
        const std::uint8_t* row = frame.pixels + static_cast<std::size_t>(y) * frame.width;
        for (int x = xs.begin; x < xs.end; ++x) {
            const auto& linear = linearColours[row[x]];
            red += linear[0];
            green += linear[1];
            blue += linear[2];
        }
    }
    const std::uint64_t count = static_cast<std::uint64_t>(xs.end - xs.begin) * (ys.end - ys.begin);
    const auto mean = [count](std::uint64_t sum) {
        return srgbLevel(static_cast<std::uint32_t>((sum + count / 2) / count));
    };
    return {mean(red), mean(green), mean(blue)};
}

std::array<std::int16_t, 32 * 32 * 32> NearestEntry::makeUnknown() {
    std::array<std::int16_t, 32 * 32 * 32> unknown{};
    unknown.fill(-1);
    return unknown;
}

std::uint8_t NearestEntry::operator()(Rgb colour) {
    const std::size_t key = (colour.red >> 3) << 10 | (colour.green >> 3) << 5 | (colour.blue >> 3);
    if (found[key] >= 0) return static_cast<std::uint8_t>(found[key]);
    const Rgb middle{static_cast<std::uint8_t>(colour.red | 4), static_cast<std::uint8_t>(colour.green | 4),
                     static_cast<std::uint8_t>(colour.blue | 4)};
    int best = 0;
    for (int entry = 1; entry < 256; ++entry) {
        if (squaredDistance(colours[static_cast<std::size_t>(entry)], middle) <
            squaredDistance(colours[static_cast<std::size_t>(best)], middle)) {
            best = entry;
        }
    }
    found[key] = static_cast<std::int16_t>(best);
    return static_cast<std::uint8_t>(best);
}
