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

FusedFactory limitFactory(TreeSet set, GeneratedForm form) {
    const bool tables = form == GeneratedForm::tables;
    if (set == TreeSet::bred) return tables ? makeLimitBredTables : makeLimitBredLanes;
    return tables ? makeLimit61Tables : makeLimit61Lanes;
}

// Whether factory has a kernel for each tree of set and no more, each with the values of evaluate.
bool equalEvaluate(FusedFactory factory, const std::vector<std::unique_ptr<Tree>>& set) {
    if (factory(set.size(), -320, 640, -240, 480) != nullptr) return false;
    std::vector<std::int32_t> row(640);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const auto fused = factory(i, -320, 640, -240, 480);
        if (fused == nullptr) return false;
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

}  // namespace

const std::vector<std::unique_ptr<Tree>>& trees(TreeSet set) {
    static const auto sixtyOne = sixtyOneNodeSet();
    static const auto mutated = mutatedSet();
    static const auto bred = bredSet();
    switch (set) {
        case TreeSet::sixtyOne: return sixtyOne;
        case TreeSet::mutated: return mutated;
        case TreeSet::bred: break;
    }
    return bred;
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

std::int64_t limitArea(TreeSet set, GeneratedForm form, std::size_t index, std::int32_t width, std::int32_t height) {
    const auto fused = limitFactory(set, form)(index, -width / 2, width, -height / 2, height);
    return sampledArea(*fused, width, height);
}

bool fusedKernelsEqualEvaluate() {
    if (!equalEvaluate(makeFusedTree, trees(TreeSet::sixtyOne))) return false;
    for (const TreeSet set : {TreeSet::sixtyOne, TreeSet::bred}) {
        for (const GeneratedForm form : {GeneratedForm::tables, GeneratedForm::lanes}) {
            if (!equalEvaluate(limitFactory(set, form), trees(set))) return false;
        }
    }
    return true;
}

}  // namespace bench
