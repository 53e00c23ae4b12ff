#include "picture/targa.h"

#include <array>

#include "core/var_values.h"
#include "picture/compiled_tree.h"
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
    CompiledTree compiled(*tree.root, -kTargaWidth / 2, kTargaWidth, -kTargaHeight / 2, kTargaHeight);
    std::array<std::int32_t, kTargaWidth> values{};
    char row[kTargaWidth * 3];
    for (std::int32_t y = -kTargaHeight / 2; y < kTargaHeight / 2; ++y) {
        compiled.evaluateRow(y + kTargaHeight / 2, values.data());
        char* pixel = row;
        for (const std::int32_t value : values) {
            const char level = static_cast<char>(value & 255);
            *pixel++ = level;
            *pixel++ = level;
            *pixel++ = level;
        }
        varValues[0] = kTargaWidth / 2 - 1;
        varValues[1] = y;
        file.write(std::string_view(row, sizeof row));
        file.flush();
        for (std::int32_t column = 0; column < 3; ++column) putPixel(progressRow + column, progressRow, kProgressColour);
        if ((y & 1) != 0) ++progressRow;
    }
}
