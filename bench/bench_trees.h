#pragma once

#include <memory>
#include <vector>

#include "core/random.h"
#include "tree/tree.h"

// Seeded random trees of a chosen size for the benchmarks: full binary trees with the operators
// that growth uses, split at random so they are bushy rather than one long spine.
namespace bench {

inline Node* randomTerminal(Node* parent) {
    const std::int32_t draw = nextRandom();
    if (draw % 3 == 0) {
        auto* number = new Number(parent);
        number->value = nextRandom() & 255;
        return number;
    }
    auto* variable = new Variable(parent);
    variable->value = draw % 3 - 1;
    return variable;
}

inline Node* randomBinaryTree(Node* parent, int binaryNodes) {
    if (binaryNodes == 0) return randomTerminal(parent);
    BinaryNode* node = nullptr;
    switch (nextRandom() % 5) {
        case 0: node = new Plus(parent); break;
        case 1: node = new Minus(parent); break;
        case 2: node = new Multiply(parent); break;
        case 3: node = new Divide(parent); break;
        default: node = new And(parent); break;
    }
    const int leftNodes = nextRandom() % binaryNodes;
    node->left = randomBinaryTree(node, leftNodes);
    node->right = randomBinaryTree(node, binaryNodes - 1 - leftNodes);
    return node;
}

// A tree of 2 * binaryNodes + 1 nodes below its root holder.
inline std::unique_ptr<Tree> fullTree(int binaryNodes) {
    auto tree = std::make_unique<Tree>();
    auto* holder = new Group();
    holder->child = randomBinaryTree(holder, binaryNodes);
    tree->root = holder;
    tree->countNodes();
    return tree;
}

// Nine 61-node trees from a fixed seed.
inline std::vector<std::unique_ptr<Tree>> sixtyOneNodeSet(std::uint32_t seed = 61) {
    seedRandom(seed);
    std::vector<std::unique_ptr<Tree>> trees;
    for (int i = 0; i < 9; ++i) trees.push_back(fullTree(30));
    return trees;
}

}  // namespace bench
