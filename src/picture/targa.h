#pragma once

#include <cstdint>

class OutputFile;
class Tree;

inline constexpr std::int32_t kTargaWidth = 640;
inline constexpr std::int32_t kTargaHeight = 480;

// Writes tree's 640 x 480 picture into file as an uncompressed 24-bit Targa image in grey (blue,
// green and red all equal the pixel's palette index), top row first: 18 header bytes and 921,600
// bytes of pixels. After each row the file is flushed and the screen's progress diagonal grows.
// The pixels are computed and the diagonal drawn even when the file failed to open.
void writeTargaImage(const Tree& tree, OutputFile& file);
