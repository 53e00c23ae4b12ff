#include "picture/targa.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/var_values.h"
#include "picture/compiled_tree.h"
#include "picture/private/kernel_set.h"
#include "picture/video.h"
#include "platform/files.h"
#include "tree/tree.h"

namespace {
constexpr std::uint8_t kUncompressedTrueColour = 2;
constexpr std::uint8_t kBitsPerPixel = 24;
constexpr std::uint8_t kTopRowFirst = 0x20;
constexpr std::uint8_t kProgressColour = 255;

void putLittleEndian16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
}  // namespace

std::array<std::uint8_t, 18> targaHeader(std::uint16_t width, std::uint16_t height) {
    std::array<std::uint8_t, 18> header{};
    header[2] = kUncompressedTrueColour;
    putLittleEndian16(&header[12], width);
    putLittleEndian16(&header[14], height);
    header[16] = kBitsPerPixel;
    header[17] = kTopRowFirst;
    return header;
}

void writeTargaImage(const Tree& tree, std::int32_t width, std::int32_t height, OutputFile& file,
                     const TargaRowDone& afterRow, bool computesPixels) {
    for (const std::uint8_t byte : targaHeader(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height))) {
        file.writeByte(byte);
    }
    std::optional<CompiledTree> compiled;
    if (computesPixels) compiled.emplace(*tree.root, -width / 2, width, -height / 2, height);
    std::vector<std::int32_t> values(static_cast<std::size_t>(width));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<char> row(rowBytes);
    for (std::int32_t rowIndex = 0; rowIndex < height; ++rowIndex) {
        if (compiled) {
            compiled->evaluateRow(rowIndex, values.data());
            tape::kernelsInUse().greyPixels(values.data(), width, row.data());
        }
        varValues[0] = width / 2 - 1;
        varValues[1] = rowIndex - height / 2;
        file.write(std::string_view(row.data(), rowBytes));
        file.flush();
        if (afterRow) afterRow(rowIndex);
    }
}

// Each screen row of the diagonal is drawn twice, after two rows of the image.
void writeTargaImage(const Tree& tree, OutputFile& file, VideoLayer& video) {
    TargaRowDone drawProgress;
    if (video.drawsPixels) {
        drawProgress = [&video](std::int32_t row) {
            const std::int32_t mark = row / 2;
            for (std::int32_t column = 0; column < 3; ++column) putPixel(video, mark + column, mark, kProgressColour);
        };
    }
    writeTargaImage(tree, kTargaWidth, kTargaHeight, file, drawProgress, video.drawsPixels);
}
