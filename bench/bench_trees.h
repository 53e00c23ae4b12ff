#pragma once

#include <memory>
#include <vector>

#include "core/random.h"
#include "picture/compiled_tree.h"
#include "platform/scripted/scripted_platform.h"
#include "tree/build_fault.h"
#include "tree/tree.h"
#include "workspace/breeding.h"
#include "workspace/workspace.h"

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

// Trees as the program breeds them from its own start trees: nine grown trees from a fixed seed,
// then a fixed script of selections, each followed by breeding (M in breed mode), as a player
// would pick a slot and breed from it. Of the grids of every eighth generation, the trees that read
// both X and Y (the others are a broadcast, with no tape to time), at most twelve.
inline std::vector<std::unique_ptr<Tree>> bredSet(std::uint32_t seed = 30) {
    seedRandom(seed);
    ScriptedPlatform machine;
    Workspace workspace{machine.services()};
    for (std::int32_t number = 1; number <= 9; ++number) {
        workspace.slot(number) = std::make_unique<Tree>();
        BuildFaults faults;
        workspace.tree(number).growTree(faults);
        printFaults(machine.console, faults);
    }
    constexpr std::int32_t kSelections[] = {3, 7, 1, 9, 2, 8, 4, 6, 5, 1, 3, 9, 7, 2, 6, 4, 8, 1, 5, 3, 9, 6, 2, 7};
    std::vector<std::unique_ptr<Tree>> trees;
    for (std::size_t generation = 0; generation < std::size(kSelections); ++generation) {
        workspace.selected = kSelections[generation];
        breedFromSelected(workspace);
        if ((generation + 1) % 8 != 0) continue;
        for (const auto& tree : workspace.trees) {
            if (trees.size() == 12 || CompiledTree(*tree->root, 0, 1, 0, 1).tapeLength() == 0) continue;
            trees.push_back(std::make_unique<Tree>());
            printFaults(machine.console, trees.back()->copyTree(tree->root));
        }
    }
    return trees;
}

}  // namespace bench
