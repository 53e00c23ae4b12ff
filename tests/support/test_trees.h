#pragma once

#include <memory>
#include <string>

#include "platform/scripted.h"
#include "tree/tree.h"

// Hand-built expressions for tests. Each maker returns a node owning its subtree.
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

// The console form of a subtree.
inline std::string printed(const Node* node) {
    RecordingConsole recorder;
    const PlatformInstallation installation(Platform{&recorder, platform().keyboard, platform().clock,
                                                     platform().files, platform().video});
    node->print();
    return recorder.recorded;
}

// Records what is written to it, as a binary stream would.
class RecordingFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override { recorded.append(bytes); }
    void flush() override {}
    std::string recorded;
};

inline std::string written(const Node* node) {
    RecordingFile file;
    node->write(file);
    return file.recorded;
}
