#pragma once

#include <cstdint>

class OutputFile;

// The class's type code; for the twelve concrete classes its high byte is the arity.
using NodeType = std::int32_t;

namespace nodeType {
inline constexpr NodeType number = 1;
inline constexpr NodeType variable = 2;
inline constexpr NodeType negate = 257;
inline constexpr NodeType group = 258;
inline constexpr NodeType absolute = 259;
inline constexpr NodeType plus = 513;
inline constexpr NodeType minus = 514;
inline constexpr NodeType multiply = 515;
inline constexpr NodeType divide = 516;
inline constexpr NodeType bitAnd = 517;
inline constexpr NodeType bitOr = 518;
inline constexpr NodeType bitXor = 519;
}  // namespace nodeType

// One node of an integer expression over X and Y. Values are signed 32-bit and wrap. A node owns its
// children: destroying it destroys them too, unless keepChildren is nonzero. Nodes live on the heap.
class Node {
public:
    explicit Node(Node* holder = nullptr) : parent(holder) { ++live; }
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Reads varValues and the subtree only; allocates nothing.
    virtual std::int32_t evaluate() const { return value; }
    virtual std::int32_t arity() const { return -1; }
    virtual NodeType typeCode() const { return 0; }
    // The infix console form, with X and Y as letters.
    virtual void print() const;
    // The infix file form, with var[0] and var[1] for X and Y.
    virtual void write(OutputFile& out) const;
    // The class's name text, a diagnostic.
    virtual void printName() const;

    // How many nodes exist now, prototypes included: lets tests and long runs check that every
    // node is released.
    static std::int64_t liveCount() { return live; }

    std::int32_t value = 0;  // A Number's constant (0 to 255), a Variable's index (0 X, 1 Y), else 0.
    Node* parent;
    std::int32_t keepChildren = 0;

protected:
    // Destroys the children, without recursion however deep the tree is.
    static void releaseChildren(Node* first, Node* second);

private:
    static inline std::int64_t live = 0;
};

class TerminalNode : public Node {
public:
    using Node::Node;
    std::int32_t arity() const override { return 0; }
};

class UnaryNode : public Node {
public:
    using Node::Node;
    ~UnaryNode() override;
    std::int32_t evaluate() const override { return child->evaluate(); }
    std::int32_t arity() const override { return 1; }

    Node* child = nullptr;
};

class BinaryNode : public Node {
public:
    using Node::Node;
    ~BinaryNode() override;
    std::int32_t arity() const override { return 2; }

    Node* left = nullptr;
    Node* right = nullptr;

protected:
    void printBinary(char op) const;
    void writeBinary(OutputFile& out, char op) const;
};

class Number final : public TerminalNode {
public:
    using TerminalNode::TerminalNode;
    NodeType typeCode() const override { return nodeType::number; }
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Variable final : public TerminalNode {
public:
    using TerminalNode::TerminalNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override { return nodeType::variable; }
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Negate final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override { return nodeType::negate; }
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

// The root holder of every tree, and the only source of a tree's outer parentheses.
class Group final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    NodeType typeCode() const override { return nodeType::group; }
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Absolute final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override { return nodeType::absolute; }
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Plus final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Minus final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Multiply final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Divide final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class And final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class Or final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};

class XOr final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override;
    void print() const override;
    void write(OutputFile& out) const override;
    void printName() const override;
};
