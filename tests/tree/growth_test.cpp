#include <gtest/gtest.h>

#include <set>

#include "core/random.h"
#include "test_trees.h"

namespace {

struct Shape {
    int nodes = 0;
    int depth = 0;
};

// Checks the invariants of a grown expression and measures it.
void checkGrown(const Node* node, const Node* holder, int depth, Shape& shape) {
    ++shape.nodes;
    shape.depth = std::max(shape.depth, depth);
    ASSERT_EQ(node->parent, holder);
    const NodeType type = node->typeCode();
    ASSERT_NE(type, nodeType::group);
    ASSERT_NE(type, nodeType::bitOr);
    ASSERT_NE(type, nodeType::bitXor);
    if (type == nodeType::number) {
        ASSERT_TRUE(node->value >= 0 && node->value <= 255);
    }
    if (type == nodeType::variable) {
        ASSERT_TRUE(node->value == 0 || node->value == 1);
    }
    if (node->arity() == 1) checkGrown(static_cast<const UnaryNode*>(node)->child, node, depth + 1, shape);
    if (node->arity() == 2) {
        checkGrown(static_cast<const BinaryNode*>(node)->left, node, depth + 1, shape);
        checkGrown(static_cast<const BinaryNode*>(node)->right, node, depth + 1, shape);
    }
}

}  // namespace

// Expected forms come from an independent model of the growth rules and the random source.
TEST(Growth, DrawsInPreorderFromTheSeed) {
    const char* expected[] = {
        "(Y)",
        "(-abs(abs((121*(Y-((-43-115)-223))))))",
        "(--X)",
        "(203)",
        "(abs((Y&(-(Y+abs(202))+-(150&((45&-((((54&(((-235/228)&213)+Y))/(58/142))/8)-243))-X))))))",
        "((--(-(((180-165)-Y)&-214)+-(Y*abs(abs(abs(-X)))))*215))",
        "(4)",
        "(((-(-(-Y+-31)/X)*((207*(188+-X))/abs((abs(175)+-abs((Y-(X/((63*X)&229))))))))*Y))",
    };
    const std::int32_t counts[] = {1, 13, 3, 1, 35, 22, 1, 34};
    seedRandom(12345);
    {
        Tree first;
        grow(first);
        EXPECT_EQ(printed(first.root), "(101)");
    }
    for (int i = 0; i < 8; ++i) {
        Tree tree;
        grow(tree);
        EXPECT_EQ(printed(tree.root), expected[i]) << "tree " << i + 2;
        EXPECT_EQ(tree.nodeCount, counts[i]) << "tree " << i + 2;
    }
    EXPECT_EQ(nextRandom(), 1592) << "the nine growths took more or fewer draws than the rules give";
}

TEST(Growth, ASingleNumberFromThreeDraws) {
    seedRandom(548);  // Draws 19584 (kind 0), 30702 (Number), 13356 (13356 & 255 = 44).
    Tree tree;
    Node* top = grow(tree);
    EXPECT_EQ(top->typeCode(), nodeType::number);
    EXPECT_EQ(top->value, 44);
    EXPECT_EQ(tree.nodeCount, 1);
    EXPECT_EQ(printed(tree.root), "(44)");
}

TEST(Growth, SameStateSameTree) {
    seedRandom(99);
    Tree a;
    grow(a);
    seedRandom(99);
    Tree b;
    grow(b);
    EXPECT_EQ(printed(a.root), printed(b.root));
    EXPECT_EQ(written(a.root), written(b.root));
    EXPECT_EQ(a.nodeCount, b.nodeCount);
}

TEST(Growth, EveryTreeKeepsTheBoundsAndLinks) {
    seedRandom(2024);
    int largest = 0;
    for (int i = 0; i < 2000; ++i) {
        Tree tree;
        Node* top = grow(tree);
        ASSERT_EQ(static_cast<UnaryNode*>(tree.root)->child, top);
        ASSERT_EQ(tree.root->parent, nullptr);
        Shape shape;
        checkGrown(top, tree.root, 1, shape);
        ASSERT_EQ(shape.nodes, tree.nodeCount);
        ASSERT_GE(shape.nodes, 1);
        ASSERT_LE(shape.nodes, 61);
        ASSERT_LE(shape.depth, 31);
        largest = std::max(largest, shape.nodes);
    }
    EXPECT_GT(largest, 40) << "the growth limit should still let large trees grow";
}

TEST(Growth, ATreeNeverGrownReleasesOnlyItsPrototypes) {
    Tree tree;
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_EQ(tree.nodeCount, 0);
    const NodeType expected[] = {1, 2, 257, 259, 513, 514, 515, 516, 517};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(tree.allPrototypes[static_cast<std::size_t>(i)]->typeCode(), expected[i]);
}

namespace {
// The first seed from 1 whose first draws satisfy wanted.
std::uint32_t seedWhoseDraws(const std::function<bool(std::int32_t, std::int32_t)>& wanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        seedRandom(seed);
        const std::int32_t first = nextRandom();
        if (wanted(first, nextRandom())) return seed;
    }
}
}  // namespace

// A prototype whose class the growth table does not expect leaves the position it was drawn for
// empty and hands back the drawn index as a fault; growth prints nothing itself.
TEST(Growth, AnUnexpectedPrototypeIsAFaultAndLeavesItsPositionEmpty) {
    Tree tree;
    Node stranger;
    tree.terminalPrototypes[1] = &stranger;  // The Variable stays in allPrototypes, which the tree releases.
    seedRandom(seedWhoseDraws([](std::int32_t kind, std::int32_t index) { return kind % 3 == 0 && index % 2 == 1; }));
    BuildFaults faults;
    EXPECT_EQ(tree.growTree(faults), nullptr);
    EXPECT_EQ(faults, BuildFaults{{"(Error making tree!)1"}});
    EXPECT_EQ(static_cast<UnaryNode*>(tree.root)->child, nullptr);
    EXPECT_EQ(tree.nodeCount, 1);
}
