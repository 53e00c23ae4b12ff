#pragma once

#include <cstdint>
#include <string_view>

class Console;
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

    // Reads varValues and the subtree only. Unary and binary nodes walk their subtree with a stack
    // on the heap, however deep it is.
    virtual std::int32_t evaluate() const { return value; }
    virtual std::int32_t arity() const { return -1; }
    virtual NodeType typeCode() const { return 0; }
    // The infix console form, with X and Y as letters. Like evaluate, without recursion.
    virtual void print(Console& console) const;
    // The infix file form, with var[0] and var[1] for X and Y. Like evaluate, without recursion.
    virtual void write(OutputFile& out) const;
    // The class's name text, a diagnostic.
    virtual void printName(Console& console) const;

    // How many nodes this thread has made and not destroyed, prototypes included: lets tests and
    // long runs check that every node is released.
    static std::int64_t liveCount() { return live; }

    std::int32_t value = 0;  // A Number's constant (0 to 255), a Variable's index (0 X, 1 Y), else 0.
    Node* parent;
    std::int32_t keepChildren = 0;

protected:
    // Destroys the children, without recursion however deep the tree is.
    static void releaseChildren(Node* first, Node* second);

private:
    static inline thread_local std::int64_t live = 0;
};

class TerminalNode : public Node {
public:
    using Node::Node;
    std::int32_t arity() const override { return 0; }
};

// The text of a unary or binary node's infix form: before its first operand, between its two
// operands, after its last.
struct Spelling {
    std::string_view before;
    std::string_view between;
    std::string_view after;
};

class UnaryNode : public Node {
public:
    using Node::Node;
    ~UnaryNode() override;
    std::int32_t evaluate() const final;
    std::int32_t arity() const override { return 1; }
    void print(Console& console) const final;
    void write(OutputFile& out) const final;
    // This node's operation on its operand's value.
    virtual std::int32_t apply(std::int32_t operand) const { return operand; }
    virtual Spelling spelling() const = 0;

    Node* child = nullptr;
};

// Evaluates its left operand before its right, except a division (see Divide).
class BinaryNode : public Node {
public:
    using Node::Node;
    ~BinaryNode() override;
    std::int32_t evaluate() const final;
    std::int32_t arity() const override { return 2; }
    void print(Console& console) const final;
    void write(OutputFile& out) const final;
    // This node's operation on its operands' values.
    virtual std::int32_t apply(std::int32_t a, std::int32_t b) const = 0;
    // The character between the operands, as "+" for a sum.
    virtual std::string_view operatorText() const = 0;

    Node* left = nullptr;
    Node* right = nullptr;
};

class Number final : public TerminalNode {
public:
    using TerminalNode::TerminalNode;
    NodeType typeCode() const override { return nodeType::number; }
    void print(Console& console) const override;
    void write(OutputFile& out) const override;
    void printName(Console& console) const override;
};

class Variable final : public TerminalNode {
public:
    using TerminalNode::TerminalNode;
    std::int32_t evaluate() const override;
    NodeType typeCode() const override { return nodeType::variable; }
    void print(Console& console) const override;
    void write(OutputFile& out) const override;
    void printName(Console& console) const override;
};

class Negate final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    NodeType typeCode() const override { return nodeType::negate; }
    void printName(Console& console) const override;
    std::int32_t apply(std::int32_t operand) const override;
    Spelling spelling() const override { return {"-", "", ""}; }
};

// The root holder of every tree, and the only source of a tree's outer parentheses.
class Group final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    NodeType typeCode() const override { return nodeType::group; }
    void printName(Console& console) const override;
    Spelling spelling() const override { return {"(", "", ")"}; }
};

class Absolute final : public UnaryNode {
public:
    using UnaryNode::UnaryNode;
    NodeType typeCode() const override { return nodeType::absolute; }
    void printName(Console& console) const override;
    std::int32_t apply(std::int32_t operand) const override;
    Spelling spelling() const override { return {"abs(", "", ")"}; }
};

class Plus final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "+"; }
    void printName(Console& console) const override;
};

class Minus final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "-"; }
    void printName(Console& console) const override;
};

class Multiply final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "*"; }
    void printName(Console& console) const override;
};

// Evaluates its divisor first; a zero divisor gives 0 and leaves the dividend unevaluated.
class Divide final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "/"; }
    void printName(Console& console) const override;
};

class And final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "&"; }
    void printName(Console& console) const override;
};

class Or final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "|"; }
    void printName(Console& console) const override;
};

class XOr final : public BinaryNode {
public:
    using BinaryNode::BinaryNode;
    std::int32_t apply(std::int32_t a, std::int32_t b) const override;
    NodeType typeCode() const override;
    std::string_view operatorText() const override { return "^"; }
    void printName(Console& console) const override;
};
