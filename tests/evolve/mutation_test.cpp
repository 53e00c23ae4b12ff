#include <gtest/gtest.h>

#include "core/random.h"
#include "evolve/tree_walk.h"
#include "test_trees.h"

using namespace make;

namespace {

// The draws that a seed gives, in order.
std::vector<std::int32_t> drawsOf(std::uint32_t seed, int count) {
    seedRandom(seed);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(nextRandom());
    return draws;
}

// How many draws operation took from seed.
int drawsUsed(std::uint32_t seed, const std::function<void()>& operation) {
    const std::vector<std::int32_t> draws = drawsOf(seed, 40);
    seedRandom(seed);
    operation();
    const std::int32_t next = nextRandom();
    for (int i = 0; i < 40; ++i) {
        if (draws[static_cast<std::size_t>(i)] == next) return i;
    }
    return -1;
}

// Checks links, the root holder and the classes mutation may make.
void checkTree(const Tree& tree) {
    ASSERT_EQ(tree.root->typeCode(), nodeType::group);
    ASSERT_EQ(tree.root->parent, nullptr);
    walkTree(static_cast<UnaryNode*>(tree.root)->child, [&](Node* node) {
        ASSERT_NE(node->typeCode(), nodeType::group);
        ASSERT_NE(node->typeCode(), nodeType::bitOr);
        ASSERT_NE(node->typeCode(), nodeType::bitXor);
        if (node->arity() == 1) {
            ASSERT_EQ(static_cast<UnaryNode*>(node)->child->parent, node);
        }
        if (node->arity() == 2) {
            ASSERT_EQ(static_cast<BinaryNode*>(node)->left->parent, node);
            ASSERT_EQ(static_cast<BinaryNode*>(node)->right->parent, node);
        }
    });
}

Node* topOf(const Tree& tree) { return static_cast<UnaryNode*>(tree.root)->child; }

}  // namespace

TEST(Mutation, DrawCounts) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const std::vector<std::int32_t> draws = drawsOf(seed, 3);
        const int addDraws = (draws[1] & 1) != 0 ? 5 : 7;
        const int choice = draws[0] % 1000;
        const int randomDraws = 1 + (choice < 200 ? 3 : choice < 600 ? 0 : ((draws[2] & 1) != 0 ? 5 : 7));
        struct Case {
            const char* label;
            BuildFaults (Tree::*operation)();
            Node* expression;
            int draws;
        };
        const Case cases[] = {
            {"point on a terminal", &Tree::mutatePoint, number(1), 3},
            {"add on a terminal", &Tree::mutateAdd, number(1), addDraws},
            {"subtract on a terminal", &Tree::mutateSubtract, x(), 0},
            {"subtract on a unary", &Tree::mutateSubtract, unary<Negate>(x()), 3},
            {"subtract on a binary", &Tree::mutateSubtract, binary<Plus>(x(), y()), 3},
            {"random on a terminal", &Tree::mutateRandom, number(1), randomDraws},
        };
        for (const Case& c : cases) {
            auto tree = make::tree(c.expression);
            EXPECT_EQ(drawsUsed(seed, [&] { EXPECT_EQ(((*tree).*c.operation)(), BuildFaults{}) << c.label; }), c.draws)
                << c.label << ", seed " << seed;
            checkTree(*tree);
        }
    }
}

// A drawn prototype of a class that its arity does not accept makes no node: the mutation hands
// back the drawn entry and the arity as a fault and leaves the tree as it was.
TEST(Mutation, AnUnacceptedPrototypeIsAFaultAndChangesNothing) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const std::int32_t entry = drawsOf(seed, 2)[1] % 2;  // After the victim's draw (one candidate).
        auto tree = make::tree(unary<Negate>(x()));
        Node stranger;
        tree->terminalPrototypes[static_cast<std::size_t>(entry)] = &stranger;
        seedRandom(seed);
        const std::string fault = "(Error making tree!) whichNode:" + std::to_string(entry) + "branchType:0";
        EXPECT_EQ(tree->mutateSubtract(), BuildFaults{{fault}}) << "seed " << seed;
        EXPECT_EQ(printed(tree->root), "(-X)") << "seed " << seed;
        EXPECT_EQ(tree->nodeCount, 3) << "seed " << seed;
        checkTree(*tree);
    }
}

TEST(Mutation, PointOnABinaryNodeKeepsBothSubtreesOnTheirSides) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        if (drawsOf(seed, 1)[0] % 6 != 0) continue;  // Victim index 0 of six: the top node.
        Node* left = binary<Minus>(x(), number(4));
        Node* right = unary<Absolute>(y());
        auto tree = make::tree(binary<Multiply>(left, right));
        const std::int32_t count = tree->nodeCount;
        seedRandom(seed);
        EXPECT_EQ(tree->mutatePoint(), BuildFaults{});
        auto* top = static_cast<BinaryNode*>(topOf(*tree));
        EXPECT_EQ(top->arity(), 2);
        EXPECT_EQ(top->left, left);
        EXPECT_EQ(top->right, right);
        EXPECT_EQ(top->parent, tree->root);
        EXPECT_EQ(tree->nodeCount, count) << "a point mutation keeps nodeCount";
        checkTree(*tree);
    }
}

TEST(Mutation, SubtractSplicesIntoTheRightSide) {
    for (const bool victimOnTheLeft : {true, false}) {
        Node* kept = number(77);
        Node* victim = unary<Negate>(y());
        auto tree = make::tree(victimOnTheLeft ? binary<Plus>(victim, kept) : binary<Plus>(kept, victim));
        seedRandom(3);
        EXPECT_EQ(tree->mutateSubtract(), BuildFaults{});
        auto* top = static_cast<BinaryNode*>(topOf(*tree));
        Node* untouched = victimOnTheLeft ? top->right : top->left;
        Node* replaced = victimOnTheLeft ? top->left : top->right;
        EXPECT_EQ(untouched, kept) << victimOnTheLeft;
        EXPECT_EQ(replaced->arity(), 0) << victimOnTheLeft;
        EXPECT_EQ(replaced->parent, top);
        EXPECT_EQ(tree->nodeCount, 4) << "recounted with the root holder";
    }
}

TEST(Mutation, AddOnASingleTerminalLinksIntoTheRootHolder) {
    auto tree = make::tree(number(5));
    tree->nodeCount = 1;  // As growth leaves it: without the root holder.
    seedRandom(11);
    EXPECT_EQ(tree->mutateAdd(), BuildFaults{});
    Node* top = topOf(*tree);
    EXPECT_GE(top->arity(), 1);
    EXPECT_EQ(top->parent, tree->root);
    EXPECT_EQ(tree->nodeCount, 2 + top->arity());
    checkTree(*tree);
}

TEST(Mutation, RandomMutationsKeepEveryInvariantAndReproduce) {
    std::string firstRun;
    for (int run = 0; run < 2; ++run) {
        seedRandom(77);
        std::string log;
        for (int i = 0; i < 50; ++i) {
            Tree tree;
            grow(tree);
            for (int step = 0; step < 40; ++step) {
                EXPECT_EQ(tree.mutateRandom(), BuildFaults{});
                checkTree(tree);
                std::int32_t nodes = 0;
                walkTree(tree.root, [&](Node*) { ++nodes; });
                ASSERT_GE(tree.nodeCount, nodes - 1);
            }
            log += printed(tree.root);
        }
        if (run == 0) firstRun = log;
        EXPECT_EQ(log, firstRun);
    }
}
