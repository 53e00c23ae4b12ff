#include "picture/targa.h"

#include <array>

#include "core/var_values.h"
#include "picture/video.h"
#include "platform/files.h"
#include "tree/tree.h"

namespace {
// Image type 2 (uncompressed true colour), 640 x 480, 24 bits, first row stored is the top row.
constexpr std::array<std::uint8_t, 18> kHeader = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 2, 224, 1, 24, 32};
constexpr std::uint8_t kProgressColour = 255;
}  // namespace

void writeTargaImage(const Tree& tree, OutputFile& file) {
    for (const std::uint8_t byte : kHeader) file.writeByte(byte);
    std::int32_t progressRow = 0;
    char row[kTargaWidth * 3];
    for (std::int32_t y = -kTargaHeight / 2; y < kTargaHeight / 2; ++y) {
        char* pixel = row;
        for (std::int32_t x = -kTargaWidth / 2; x < kTargaWidth / 2; ++x) {
            varValues[0] = x;
            varValues[1] = y;
            const char level = static_cast<char>(tree.root->evaluate() & 255);
            *pixel++ = level;
            *pixel++ = level;
            *pixel++ = level;
        }
        file.write(std::string_view(row, sizeof row));
        file.flush();
        for (std::int32_t column = 0; column < 3; ++column) putPixel(progressRow + column, progressRow, kProgressColour);
        if ((y & 1) != 0) ++progressRow;
    }
}
