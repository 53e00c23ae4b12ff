#include <gtest/gtest.h>

#include "core/var_values.h"
#include "evolve/tree_walk.h"
#include "test_trees.h"

using namespace make;

namespace {
std::vector<Node*> walkOrder(Node* start) {
    std::vector<Node*> order;
    walkTree(start, [&](Node* node) { order.push_back(node); });
    return order;
}

// Every node of the subtree, checking that each child's parent is its holder.
void collectLinked(const Node* node, std::vector<const Node*>& nodes) {
    nodes.push_back(node);
    if (node->arity() == 1) {
        const Node* child = static_cast<const UnaryNode*>(node)->child;
        ASSERT_EQ(child->parent, node);
        collectLinked(child, nodes);
    }
    if (node->arity() == 2) {
        const auto* binary = static_cast<const BinaryNode*>(node);
        ASSERT_EQ(binary->left->parent, node);
        ASSERT_EQ(binary->right->parent, node);
        collectLinked(binary->left, nodes);
        collectLinked(binary->right, nodes);
    }
}
}  // namespace

TEST(TreeWalk, PreorderRightBeforeLeft) {
    Node* three = number(3);
    Node* ex = x();
    Node* why = y();
    Node* minus = binary<Minus>(three, why);
    Node* plus = binary<Plus>(ex, minus);
    auto tree = make::tree(plus);
    EXPECT_EQ(walkOrder(tree->root), (std::vector<Node*>{tree->root, plus, minus, why, three, ex}));
    EXPECT_EQ(tree->nodeCount, 6);
}

TEST(NodeStack, PopsInReverseAndGrowsInsteadOfOverflowing) {
    NodeStack stack(2);
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.count, 0);
    std::vector<Number> nodes(5);
    for (Number& node : nodes) stack.push(&node);
    EXPECT_EQ(stack.count, 5);
    EXPECT_GE(stack.capacity, 5);
    EXPECT_EQ(stack[0], &nodes[0]);
    for (int i = 4; i >= 0; --i) EXPECT_EQ(stack.pop(), &nodes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(stack.pop(), nullptr);
}

TEST(MakeNodeOfType, EveryClassAndTheErrorLine) {
    Tree tree;
    Group holder;
    BuildFaults faults;
    for (const NodeType type : {1, 2, 257, 258, 259, 513, 514, 515, 516, 517, 518, 519}) {
        Node* node = tree.makeNodeOfType(type, &holder, faults);
        ASSERT_NE(node, nullptr) << type;
        EXPECT_EQ(node->typeCode(), type);
        EXPECT_EQ(node->parent, &holder);
        EXPECT_EQ(node->value, 0);
        EXPECT_EQ(node->keepChildren, 0);
        delete node;
    }
    EXPECT_EQ(faults, BuildFaults{});
    EXPECT_EQ(tree.makeNodeOfType(3, nullptr, faults), nullptr);
    EXPECT_EQ(tree.makeNodeOfType(-70000, nullptr, faults), nullptr);
    EXPECT_EQ(faults,
              (BuildFaults{{"Error in entered node type (type:3)"}, {"Error in entered node type (type:-70000)"}}));
    RecordingConsole console;
    printFaults(console, faults);
    EXPECT_EQ(console.recorded, "Error in entered node type (type:3)\nError in entered node type (type:-70000)\n");
}

// A node of a class outside the table (a bare base node here) stops the copy with its fault and
// leaves the copy empty, every node it had made released.
TEST(CopyTree, AClassItCannotMakeIsAFaultAndLeavesNoNodes) {
    const std::int64_t before = Node::liveCount();
    {
        auto* stranger = new Node();
        auto source = make::tree(binary<Plus>(x(), binary<Minus>(number(3), stranger)));
        Tree copy;
        const std::int64_t withSource = Node::liveCount();
        EXPECT_EQ(copy.copyTree(source->root), BuildFaults{{"Error in entered node type (type:0)"}});
        EXPECT_EQ(copy.root, nullptr);
        EXPECT_EQ(copy.nodeCount, 0);
        EXPECT_EQ(Node::liveCount(), withSource);
    }
    EXPECT_EQ(Node::liveCount(), before);
}

TEST(CopyTree, MakesAnIndependentEqualCopy) {
    auto source = make::tree(binary<Plus>(x(), binary<Minus>(number(3), unary<Absolute>(y()))));
    varValues[0] = 5;
    varValues[1] = 9;
    Tree copy;
    EXPECT_EQ(copy.copyTree(source->root), BuildFaults{});
    EXPECT_EQ(printed(copy.root), "((X+(3-abs(Y))))");
    EXPECT_EQ(written(copy.root), written(source->root));
    EXPECT_EQ(copy.nodeCount, 7);
    EXPECT_EQ(copy.root->parent, nullptr);
    std::vector<const Node*> copied, original;
    collectLinked(copy.root, copied);
    collectLinked(source->root, original);
    for (const Node* node : copied) {
        EXPECT_EQ(std::count(original.begin(), original.end(), node), 0);
        EXPECT_EQ(node->keepChildren, 0);
    }
    EXPECT_EQ(printed(source->root), "((X+(3-abs(Y))))") << "the source is only read";
}

TEST(CopyTree, ReplacesWhatTheTreeHeldAndAcceptsAnyStartNode) {
    const std::int64_t before = Node::liveCount();
    auto source = make::tree(binary<Multiply>(y(), number(200)));
    Tree copy;
    EXPECT_EQ(copy.copyTree(source->root), BuildFaults{});
    const std::int64_t withFirstCopy = Node::liveCount();
    EXPECT_EQ(copy.copyTree(static_cast<UnaryNode*>(source->root)->child), BuildFaults{});
    EXPECT_EQ(Node::liveCount(), withFirstCopy - 1) << "the old copy, root holder included, is destroyed";
    EXPECT_EQ(copy.root->typeCode(), nodeType::multiply) << "no root holder is added";
    EXPECT_EQ(copy.nodeCount, 3);

    EXPECT_EQ(copy.copyTree(static_cast<BinaryNode*>(static_cast<UnaryNode*>(source->root)->child)->left),
              BuildFaults{});
    EXPECT_EQ(copy.root->typeCode(), nodeType::variable);
    EXPECT_EQ(copy.root->value, 1) << "a Variable's index is copied, not its value";
    EXPECT_EQ(copy.nodeCount, 1);
    source.reset();
    EXPECT_EQ(Node::liveCount(), before + 1 + 9);  // The one-node copy and the tree's prototypes.
}

TEST(CountNodes, IncludesTheRootHolder) {
    auto single = make::tree(number(1));
    EXPECT_EQ(single->countNodes(), 2);
    Tree copy;
    EXPECT_EQ(copy.copyTree(single->root), BuildFaults{});
    EXPECT_EQ(copy.nodeCount, 2);
    EXPECT_EQ(static_cast<UnaryNode*>(copy.root)->child->value, 1);
}
