#pragma once

#include <array>
#include <cstdint>
#include <functional>

class OutputFile;
class Tree;
struct VideoLayer;

inline constexpr std::int32_t kTargaWidth = 640;
inline constexpr std::int32_t kTargaHeight = 480;

// The 18 header bytes of an uncompressed 24-bit Targa image of width x height pixels, top row first.
std::array<std::uint8_t, 18> targaHeader(std::uint16_t width, std::uint16_t height);

// Runs once a row is written and flushed, with the row's index (0 is the top row).
using TargaRowDone = std::function<void(std::int32_t row)>;

// Writes tree's picture of an area width x height (X from -width / 2, Y from -height / 2, both
// even) into file as an uncompressed 24-bit Targa image in grey: blue, green and red all equal the
// pixel's palette index. The header, then each row in one write, flushed, then afterRow. The pixels
// are computed even when the file failed to open (unless computesPixels is false: then every pixel
// is black); varValues is left at the last pixel.
void writeTargaImage(const Tree& tree, std::int32_t width, std::int32_t height, OutputFile& file,
                     const TargaRowDone& afterRow, bool computesPixels = true);

// The export of command W: the 640 x 480 image, growing the progress diagonal on video after each
// row (colour 255 on screen row row / 2, columns row / 2 to row / 2 + 2). When video draws no
// pixels, neither the image's nor the diagonal's are computed.
void writeTargaImage(const Tree& tree, OutputFile& file, VideoLayer& video);
