#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tree/tree.h"

// The work that the benchmarks time: one picture of a tree by evaluate, by the compiled tree and by
// the fused kernel, each summing one pixel per row so that no evaluation can be skipped.
namespace bench {

enum class TreeSet { sixtyOne, mutated, bred };

// The two forms of generated kernels (see fused_generator.cpp): values of X alone from column
// tables, or computed anew in every lane.
enum class GeneratedForm { tables, lanes };

// The nine 61-node trees of sixtyOneNodeSet(), nine trees of 1 to 300 nodes changed by random
// mutations as breeding changes them, or the trees of bredSet().
const std::vector<std::unique_ptr<Tree>>& trees(TreeSet set);

std::int64_t referenceArea(const Tree& tree, std::int32_t width, std::int32_t height);
std::int64_t compiledArea(const Tree& tree, std::int32_t width, std::int32_t height);
// Tree index of the 61-node set as its generated fused kernel, built with clones for AVX2 and the
// baseline; tree index of the 61-node or the bred set in a form built for this machine (the limit).
std::int64_t fusedArea(std::size_t index, std::int32_t width, std::int32_t height);
std::int64_t limitArea(TreeSet set, GeneratedForm form, std::size_t index, std::int32_t width, std::int32_t height);

// Whether there is a fused kernel for each tree of the 61-node and the bred sets in every build,
// and each gives the values of evaluate at every pixel of a full frame.
bool fusedKernelsEqualEvaluate();

}  // namespace bench
