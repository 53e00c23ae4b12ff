#pragma once

#include <cstdint>
#include <vector>

#include "picture/compiled_tree.h"

class Tree;

// A tree's picture of an area width x height computed into plain memory, as palette indices (the
// low 8 bits of each value), a range of rows at a time; no video memory is touched. X runs from
// -(width / 2) and Y from -(height / 2), so an even size covers exactly the area that drawTree
// shows. The tree is compiled once and only read after; each thread that computes rows keeps a
// PictureRows::Worker of its own, with the lanes it works in.
class PictureRows {
public:
    PictureRows(const Tree& tree, std::int32_t width, std::int32_t height);

    class Worker {
    public:
        explicit Worker(const PictureRows& picture);
        // Rows firstRow to firstRow + count - 1 (0 is the top row) into out, width bytes each.
        void compute(std::int32_t firstRow, std::int32_t count, std::uint8_t* out);

    private:
        const PictureRows& shared;
        CompiledTree::Scratch scratch;
        std::vector<std::int32_t> values;
    };

    // Rows firstRow to firstRow + count - 1 (0 is the top row) into out, width bytes each.
    void compute(std::int32_t firstRow, std::int32_t count, std::uint8_t* out);

    std::int32_t width() const { return columns; }
    std::int32_t height() const { return rows; }

private:
    std::int32_t columns;
    std::int32_t rows;
    CompiledTree compiled;
    std::vector<std::int32_t> values;  // For compute on the compiling thread.
};
