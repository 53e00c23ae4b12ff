#pragma once

#include <cstdint>
#include <memory>

#include "tree/tree.h"

// Hand-built expressions, for tests and tools. Each maker returns a node owning its subtree.
namespace make {

inline Node* number(std::int32_t value) {
    auto* node = new Number();
    node->value = value;
    return node;
}
inline Node* x() { return new Variable(); }
inline Node* y() {
    auto* node = new Variable();
    node->value = 1;
    return node;
}
template <typename Unary>
Node* unary(Node* child) {
    auto* node = new Unary();
    node->child = child;
    child->parent = node;
    return node;
}
template <typename Binary>
Node* binary(Node* left, Node* right) {
    auto* node = new Binary();
    node->left = left;
    node->right = right;
    left->parent = node;
    right->parent = node;
    return node;
}

// A tree whose root holder holds expression, with nodeCount from a count.
inline std::unique_ptr<Tree> tree(Node* expression) {
    auto result = std::make_unique<Tree>();
    result->root = unary<Group>(expression);
    result->countNodes();
    return result;
}

}  // namespace make
