#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Trees of the benchmark sets as fused C++ kernels, generated at build time by fused_generator:
// each tree's whole expression is one loop over the lanes of a row, every intermediate value in a
// register, straight-line code with no steps to dispatch. Built for the machine's widest vectors it is
// the limit that a tape runner can approach, so the benchmarks time it beside the tape. The
// interface is that of CompiledTree.
class FusedTree {
public:
    virtual ~FusedTree() = default;
    virtual void evaluateRow(std::int32_t rowIndex, std::int32_t* out) = 0;
};

// A factory of generated kernels: tree index of its set over the same area as a CompiledTree, or
// null past the set's last tree.
using FusedFactory = std::unique_ptr<FusedTree> (*)(std::size_t index, std::int32_t firstX, std::int32_t width,
                                                    std::int32_t firstY, std::int32_t height);

// The trees of bench::sixtyOneNodeSet(), their kernels built with clones for AVX2 and the baseline.
std::unique_ptr<FusedTree> makeFusedTree(std::size_t index, std::int32_t firstX, std::int32_t width,
                                         std::int32_t firstY, std::int32_t height);

// The kernels that the tape is measured against, built for the instruction set of the machine that
// builds the benchmarks at the width of the tape's widest kernels: the 61-node and the bred trees
// (bench::bredSet()), each with column tables or with every lane computing its values of X anew.
std::unique_ptr<FusedTree> makeLimit61Tables(std::size_t index, std::int32_t firstX, std::int32_t width,
                                             std::int32_t firstY, std::int32_t height);
std::unique_ptr<FusedTree> makeLimit61Lanes(std::size_t index, std::int32_t firstX, std::int32_t width,
                                            std::int32_t firstY, std::int32_t height);
std::unique_ptr<FusedTree> makeLimitBredTables(std::size_t index, std::int32_t firstX, std::int32_t width,
                                               std::int32_t firstY, std::int32_t height);
std::unique_ptr<FusedTree> makeLimitBredLanes(std::size_t index, std::int32_t firstX, std::int32_t width,
                                              std::int32_t firstY, std::int32_t height);
