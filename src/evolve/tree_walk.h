#pragma once

#include "evolve/node_stack.h"
#include "tree/node.h"

// The one walk that copying, counting and the mutations share: preorder, a binary node's right
// subtree before its left. Pending left subtrees wait on a walk stack. visit(node) is called once
// for every node under start, start included.
template <typename Visit>
void walkTree(Node* start, Visit&& visit) {
    NodeStack pending(kWalkStackCapacity);
    Node* current = start;
    for (;;) {
        visit(current);
        switch (current->arity()) {
            case 1: current = static_cast<UnaryNode*>(current)->child; break;
            case 2:
                pending.push(static_cast<BinaryNode*>(current)->left);
                current = static_cast<BinaryNode*>(current)->right;
                break;
            default:
                if (pending.count == 0) return;
                current = pending.pop();
                break;
        }
    }
}
