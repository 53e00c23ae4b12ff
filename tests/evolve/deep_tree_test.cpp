#include <gtest/gtest.h>

#include "core/random.h"
#include "core/var_values.h"
#include "test_trees.h"
#include "workspace/breeding.h"
#include "workspace/workspace.h"

using namespace make;

namespace {
// X + -(X + -(X + ...)): a right-leaning chain, so the walk keeps every left X pending at once.
Node* deepChain(int levels) {
    Node* chain = number(1);
    for (int i = 0; i < levels; ++i) chain = binary<Plus>(x(), unary<Negate>(chain));
    return chain;
}
}  // namespace

TEST(DeepTree, TenThousandLevelsAreHandledEverywhere) {
    const std::int64_t before = Node::liveCount();
    {
        auto tree = make::tree(deepChain(5000));  // 10,000 levels below the root holder, and one more.
        EXPECT_EQ(tree->nodeCount, 1 + 5000 * 3 + 1);
        varValues[0] = 2;
        EXPECT_EQ(tree->root->evaluate(), 1) << "alternating sums of 2 and 1 from the bottom";
        const std::string text = printed(tree->root);
        EXPECT_EQ(text.size(), 2 + 5000 * 5 + 1);
        EXPECT_EQ(written(tree->root).size(), 2 + 5000 * 10 + 1);
        Tree copy;
        copy.copyTree(tree->root);
        EXPECT_EQ(printed(copy.root), text);
        EXPECT_EQ(copy.countNodes(), tree->nodeCount);
        seedRandom(5);
        for (int i = 0; i < 100; ++i) copy.mutateRandom();
        EXPECT_GT(copy.nodeCount, 14000);
    }
    EXPECT_EQ(Node::liveCount(), before);
}

// Breeds as the automatic loop does, choosing each parent from the random source.
TEST(Soak, HundredThousandGenerationsReleaseEveryNode) {
    const std::int64_t before = Node::liveCount();
    {
        Workspace workspace;
        seedRandom(2026);
        for (std::int32_t slot = 1; slot <= 9; ++slot) {
            workspace.slot(slot) = std::make_unique<Tree>();
            workspace.tree(slot).growTree();
        }
        std::int32_t largest = 0;
        for (int generation = 0; generation < 100000; ++generation) {
            breedFromSelected(workspace);
            workspace.selected = 1 + nextRandom() % 9;
            largest = std::max(largest, workspace.tree(5).nodeCount);
        }
        std::int64_t inTrees = 0;
        for (std::int32_t slot = 1; slot <= 9; ++slot) inTrees += workspace.tree(slot).countNodes() + 9;
        EXPECT_EQ(Node::liveCount() - before, inTrees);
        RecordProperty("largestTree", largest);
    }
    EXPECT_EQ(Node::liveCount(), before);
}
