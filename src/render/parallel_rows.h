#pragma once

#include <cstdint>
#include <functional>

class Tree;

// Receives one finished row of palette indices (width bytes) with its index, 0 being the top row.
using RowHandler = std::function<void(std::int32_t row, const std::uint8_t* indices)>;

// Computes tree's picture of width x height on threads worker threads and hands the rows to
// takeRow in order from top to bottom, on the calling thread, as soon as they are ready. Workers
// take bands of rows as they come free and run at most 32 MB of rows ahead of the row handed over,
// so memory stays bounded for any size. The rows are the same for every thread count.
void computeRowsInOrder(const Tree& tree, std::int32_t width, std::int32_t height, std::int32_t threads,
                        const RowHandler& takeRow);
