/*
 * Turns rows of a compiled tree into bytes, one per pixel, keeping the low eight bits of each
 * value. PictureRows and Worker each evaluate into their own row buffer.
 */
#include "picture/picture_rows.h"

#include "tree/tree.h"

// The halves truncate: width 5 gives X from -2 to 2, width 4 from -2 to 1.
PictureRows::PictureRows(const Tree& tree, std::int32_t width, std::int32_t height)
    : columns(width),
      rows(height),
      compiled(*tree.root, -(width / 2), width, -(height / 2), height),
      values(static_cast<std::size_t>(width)) {}

void PictureRows::compute(std::int32_t firstRow, std::int32_t count, std::uint8_t* out) {
    for (std::int32_t row = firstRow; row < firstRow + count; ++row) {
        compiled.evaluateRow(row, values.data());
        for (const std::int32_t value : values) *out++ = static_cast<std::uint8_t>(value & 255);
    }
}

// The worker refers to the picture, which must outlive it.
PictureRows::Worker::Worker(const PictureRows& picture)
    : shared(picture), scratch(picture.compiled.makeScratch()), values(static_cast<std::size_t>(picture.columns)) {}

void PictureRows::Worker::compute(std::int32_t firstRow, std::int32_t count, std::uint8_t* out) {
    for (std::int32_t row = firstRow; row < firstRow + count; ++row) {
        shared.compiled.evaluateRow(row, values.data(), scratch);
        for (const std::int32_t value : values) *out++ = static_cast<std::uint8_t>(value & 255);
    }
}
