#pragma once

#include <array>
#include <cstdint>

#include "platform/frame.h"

// Averages pictures for a terminal that shows them larger or smaller than they are: each shown
// pixel takes the mean colour of every source pixel that it covers (a box filter), so that fine
// detail turns into its mean colour instead of an arbitrary sample of it. The mean is taken in
// linear light, as the eye mixes light: a fine black and white checkerboard shows as the grey of
// half the light (sRGB 188), not as sRGB 128, which looks darker than the pattern it stands for.

// The source pixels [begin, end) that shown pixel `index` of `shownSize` covers; at least one.
struct Span {
    int begin, end;
};
Span coveredSpan(int index, int shownSize, int sourceSize);

class BoxFilter {
public:
    explicit BoxFilter(const std::array<Rgb, 256>& colours);

    // The mean colour of the frame's pixels in columns xs and rows ys.
    Rgb average(const FrameView& frame, Span xs, Span ys) const;

private:
    std::array<std::array<std::uint16_t, 3>, 256> linearColours{};
};

// The palette entry nearest to a colour (squared distance in sRGB; the lowest index on a tie), for
// pictures shown smaller than they are. Colours that agree in their top five bits share the answer
// for the middle of their group, which it keeps, since shown pictures repeat their colours.
class NearestEntry {
public:
    explicit NearestEntry(const std::array<Rgb, 256>& entries) : colours(entries) {}
    std::uint8_t operator()(Rgb colour);

private:
    std::array<Rgb, 256> colours;
    std::array<std::int16_t, 32 * 32 * 32> found = makeUnknown();

    static std::array<std::int16_t, 32 * 32 * 32> makeUnknown();
};
