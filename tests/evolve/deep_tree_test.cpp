#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "core/var_values.h"
#include "deep_trees.h"
#include "picture/compiled_tree.h"
#include "test_trees.h"
#include "tree/parse.h"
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

// The file form with the letters of the console form for the variables.
std::string consoleForm(std::string text) {
    for (const auto& [file, letter] : {std::pair{"var[0]", "X"}, std::pair{"var[1]", "Y"}}) {
        for (std::size_t at = text.find(file); at != std::string::npos; at = text.find(file, at)) {
            text.replace(at, 6, letter);
        }
    }
    return text;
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
        EXPECT_EQ(copy.copyTree(tree->root), BuildFaults{});
        EXPECT_EQ(printed(copy.root), text);
        EXPECT_EQ(copy.countNodes(), tree->nodeCount);
        seedRandom(5);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(copy.mutateRandom(), BuildFaults{});
        EXPECT_GT(copy.nodeCount, 14000);
    }
    EXPECT_EQ(Node::liveCount(), before);
}

// Every operation on a tree nested as deep as the reader allows, for each shape of nesting: read,
// write back byte for byte, print, count, copy, evaluate against the compiled picture, mutate and
// release; one level more is refused.
TEST(DeepTree, EveryOperationAtTheReadersBound) {
    for (const DeepShape& shape : kDeepShapes) {
        const std::int64_t before = Node::liveCount();
        {
            const std::string text = deepTreeFile(shape, kMaxParseDepth);
            auto result = parseTreeFile(text);
            ASSERT_TRUE(std::holds_alternative<ParsedTree>(result))
                << shape.name << ": " << std::get<ParseError>(result).message;
            Tree& tree = *std::get<ParsedTree>(result).tree;
            const std::string expression = text.substr(9, text.size() - 12);  // Within "[Tree1]\r\n" and ";\r\n".
            EXPECT_EQ(written(tree.root), expression) << shape.name;
            const std::string console = printed(tree.root);
            EXPECT_EQ(console, consoleForm(expression)) << shape.name;
            const std::int32_t count = tree.nodeCount;
            EXPECT_EQ(tree.countNodes(), count) << shape.name;

            constexpr std::int32_t kSide = 4;
            CompiledTree compiled(*tree.root, -kSide / 2, kSide, -kSide / 2, kSide);
            std::int32_t row[kSide];
            for (std::int32_t y = 0; y < kSide; ++y) {
                compiled.evaluateRow(y, row);
                for (std::int32_t x = 0; x < kSide; ++x) {
                    varValues[0] = x - kSide / 2;
                    varValues[1] = y - kSide / 2;
                    ASSERT_EQ(tree.root->evaluate(), row[x]) << shape.name << " at " << x << ", " << y;
                }
            }

            Tree copy;
            EXPECT_EQ(copy.copyTree(tree.root), BuildFaults{});
            EXPECT_EQ(copy.nodeCount, count) << shape.name;
            EXPECT_EQ(printed(copy.root), console) << shape.name;
            seedRandom(7);
            for (int i = 0; i < 20; ++i) ASSERT_EQ(copy.mutateRandom(), BuildFaults{}) << shape.name;
            EXPECT_EQ(copy.countNodes(), copy.nodeCount) << shape.name;
        }
        EXPECT_EQ(Node::liveCount(), before) << shape.name << ": every node released";
        const auto deeper = parseTreeFile(deepTreeFile(shape, kMaxParseDepth + 1));
        const auto* error = std::get_if<ParseError>(&deeper);
        ASSERT_NE(error, nullptr) << shape.name;
        EXPECT_EQ(error->message, "expression nested deeper than 100000 levels") << shape.name;
        EXPECT_EQ(Node::liveCount(), before) << shape.name << ": the nodes read before the refusal released";
    }
}

// Breeds as the automatic loop does, choosing each parent from the random source.
TEST(Soak, HundredThousandGenerationsReleaseEveryNode) {
    const std::int64_t before = Node::liveCount();
    {
        ScriptedPlatform machine;
        Workspace workspace(machine.services());
        seedRandom(2026);
        for (std::int32_t slot = 1; slot <= 9; ++slot) {
            workspace.slot(slot) = std::make_unique<Tree>();
            grow(workspace.tree(slot));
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
