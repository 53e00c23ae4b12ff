#include "evolve/node_stack.h"

#include <algorithm>

NodeStack::NodeStack(std::int32_t initialCapacity)
    : capacity(std::max(initialCapacity, 1)),
      // Left uninitialised, as make_unique_for_overwrite would (which the web build's library lacks): every
      // slot is written before it is read.
      items(std::unique_ptr<Node*[]>(new Node*[static_cast<std::size_t>(capacity)])) {}

void NodeStack::push(Node* node) {
    if (count == capacity) {
        const std::int32_t grown = capacity * 2;
        std::unique_ptr<Node*[]> larger(new Node*[static_cast<std::size_t>(grown)]);
        std::copy(items.get(), items.get() + count, larger.get());
        items = std::move(larger);
        capacity = grown;
    }
    items[static_cast<std::size_t>(count++)] = node;
}

Node* NodeStack::pop() {
    if (count == 0) return nullptr;
    return items[static_cast<std::size_t>(--count)];
}
