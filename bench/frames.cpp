#include "frames.h"

#include <cstdlib>

#include "bench_trees.h"
#include "core/var_values.h"
#include "fused_tree.h"
#include "picture/compiled_tree.h"

namespace bench {
namespace {

std::vector<std::unique_ptr<Tree>> mutatedSet() {
    seedRandom(300);
    std::vector<std::unique_ptr<Tree>> set;
    for (int i = 0; i < 9; ++i) {
        auto tree = fullTree(5 + 16 * i);
        for (int step = 0; step < 40; ++step) {
            if (!tree->mutateRandom().empty()) std::abort();  // The program's prototypes always fit.
        }
        set.push_back(std::move(tree));
    }
    return set;
}

template <typename Picture>
std::int64_t sampledArea(Picture& picture, std::int32_t width, std::int32_t height) {
    std::vector<std::int32_t> row(static_cast<std::size_t>(width));
    std::int64_t sum = 0;
    for (std::int32_t r = 0; r < height; ++r) {
        picture.evaluateRow(r, row.data());
        sum += row[static_cast<std::size_t>(r % width)] & 255;
    }
    return sum;
}

}  // namespace

const std::vector<std::unique_ptr<Tree>>& trees(TreeSet set) {
    static const auto sixtyOne = sixtyOneNodeSet();
    static const auto mutated = mutatedSet();
    return set == TreeSet::sixtyOne ? sixtyOne : mutated;
}

std::int64_t referenceArea(const Tree& tree, std::int32_t width, std::int32_t height) {
    std::int64_t sum = 0;
    for (std::int32_t y = -height / 2; y < height / 2; ++y) {
        for (std::int32_t x = -width / 2; x < width / 2; ++x) {
            varValues[0] = x;
            varValues[1] = y;
            sum += tree.root->evaluate() & 255;
        }
    }
    return sum;
}

std::int64_t compiledArea(const Tree& tree, std::int32_t width, std::int32_t height) {
    CompiledTree compiled(*tree.root, -width / 2, width, -height / 2, height);
    return sampledArea(compiled, width, height);
}

std::int64_t fusedArea(std::size_t index, std::int32_t width, std::int32_t height) {
    const auto fused = makeFusedTree(index, -width / 2, width, -height / 2, height);
    return sampledArea(*fused, width, height);
}

std::int64_t limitArea(std::size_t index, std::int32_t width, std::int32_t height) {
    const auto fused = makeLimitTree(index, -width / 2, width, -height / 2, height);
    return sampledArea(*fused, width, height);
}

bool fusedKernelsEqualEvaluate() {
    const auto& set = trees(TreeSet::sixtyOne);
    if (set.size() != kFusedTreeCount) return false;
    std::vector<std::int32_t> row(640);
    for (std::size_t n = 0; n < 2 * set.size(); ++n) {
        const std::size_t i = n % set.size();
        const auto fused =
            n < set.size() ? makeFusedTree(i, -320, 640, -240, 480) : makeLimitTree(i, -320, 640, -240, 480);
        for (std::int32_t r = 0; r < 480; ++r) {
            fused->evaluateRow(r, row.data());
            for (std::int32_t c = 0; c < 640; ++c) {
                varValues[0] = c - 320;
                varValues[1] = r - 240;
                if (row[static_cast<std::size_t>(c)] != set[i]->root->evaluate()) return false;
            }
        }
    }
    return true;
}

}  // namespace bench
