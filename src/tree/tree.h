#pragma once

#include <array>
#include <cstdint>

#include "tree/build_fault.h"
#include "tree/node.h"

// Random growth makes at most this many unary or binary nodes; every later node is a terminal.
inline constexpr std::int32_t growthLimit = 30;

// One tree: the expression under its root holder, one prototype node of each class that random
// growth and random mutation may choose, and a node counter. Copying, counting and mutating are
// operations of the tree too; they are defined in the evolve library. An operation that could not
// make a node where one was due hands back its faults (BuildFault) and prints nothing.
class Tree {
public:
    Tree();
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Grows a random expression under a new root holder (a Group) and returns its top node. Only for
    // a freshly constructed tree. A position whose node could not be made stays empty, with a fault.
    Node* growTree(BuildFaults& faults);
    // Makes one random node under parent with its whole subtree, drawing in preorder.
    Node* growNode(Node* parent, BuildFaults& faults);

    // A blank node of the class whose type code is type, or null (with a fault) for any other code.
    Node* makeNodeOfType(NodeType type, Node* parent, BuildFaults& faults);
    // Replaces this tree's content by a copy of the subtree under source (a node of another tree),
    // then refreshes nodeCount. A node of a class that it cannot make ends the copy there.
    [[nodiscard]] BuildFaults copyTree(const Node* source);
    // Counts the nodes reachable from root, the root holder included, and stores the count.
    std::int32_t countNodes();

    // A fresh random node of arity 0, 1 or 2 chosen from the prototype tables, or null (with a fault).
    Node* makeRandomNode(std::int32_t arity, Node* parent, BuildFaults& faults);
    [[nodiscard]] BuildFaults mutatePoint();
    [[nodiscard]] BuildFaults mutateAdd();
    [[nodiscard]] BuildFaults mutateSubtract();
    [[nodiscard]] BuildFaults mutateRandom();

    Node* root = nullptr;
    std::array<Node*, 2> terminalPrototypes{};
    std::array<Node*, 2> unaryPrototypes{};
    std::array<Node*, 5> binaryPrototypes{};
    std::array<Node*, 9> allPrototypes{};
    // After growth the nodes below the root holder; after a count, all nodes with the root holder.
    std::int32_t nodeCount = 0;
};
