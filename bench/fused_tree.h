#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The trees of the 61-node set as fused C++ kernels, generated at build time by fused_generator:
// each tree's whole expression is one loop over the lanes of a row, every intermediate value in a
// register, straight-line code with no steps to dispatch. Built for the machine's widest vectors it is
// the limit that a tape runner can approach, so the benchmarks time it beside the tape. The
// interface is that of CompiledTree.
class FusedTree {
public:
    virtual ~FusedTree() = default;
    virtual void evaluateRow(std::int32_t rowIndex, std::int32_t* out) = 0;
};

inline constexpr std::size_t kFusedTreeCount = 9;

// Tree index of bench::sixtyOneNodeSet() over the same area as a CompiledTree, its kernel built
// with clones for AVX2 and the baseline.
std::unique_ptr<FusedTree> makeFusedTree(std::size_t index, std::int32_t firstX, std::int32_t width,
                                         std::int32_t firstY, std::int32_t height);

// The same kernel built for the instruction set of the machine that builds the benchmarks, the
// widest vectors it has: the straight-line code that the tape is measured against.
std::unique_ptr<FusedTree> makeLimitTree(std::size_t index, std::int32_t firstX, std::int32_t width,
                                         std::int32_t firstY, std::int32_t height);
