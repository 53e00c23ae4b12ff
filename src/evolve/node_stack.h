#pragma once

#include <cstdint>
#include <memory>

class Node;

// A stack of node pointers that also serves as a plain array: the candidate lists of the mutations
// index it. Created with a capacity; a push beyond it doubles the capacity instead of writing past
// the end, so a tree of any shape is still walked in the same order.
class NodeStack {
public:
    explicit NodeStack(std::int32_t initialCapacity);

    void push(Node* node);
    Node* pop();  // Null, changing nothing, when empty.
    Node* operator[](std::int32_t index) const { return items[static_cast<std::size_t>(index)]; }

    std::int32_t count = 0;
    std::int32_t capacity;

private:
    std::unique_ptr<Node*[]> items;
};

// Walk stacks start with this many entries, as the program always sized them; a deeper tree
// doubles its stack as it goes. The entries are not cleared, so a large start costs nothing.
inline constexpr std::int32_t kWalkStackCapacity = 1000;
