#include "tree/node.h"

#include <initializer_list>
#include <vector>

#include "core/var_values.h"
#include "core/wrapping.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {
// Nodes whose destruction is under way, linked through their parent pointers (which a node being
// destroyed no longer needs), so that queuing one allocates nothing; draining is set while the
// outermost release empties the list. Each thread has its own, so that trees can be released on
// several threads at once (a server's requests).
thread_local Node* pendingRelease = nullptr;
thread_local bool draining = false;

constexpr const char* kBaseNodeText = "(base Node: This is an error.)";
}  // namespace

Node::~Node() { --live; }

void Node::print(Console& console) const { console.write(kBaseNodeText); }
void Node::write(OutputFile& out) const { out.write(kBaseNodeText); }
void Node::printName(Console& console) const { console.write("(Just the base node here (error))"); }

// The first child is destroyed completely before the second. Nested destructions only queue their
// children, so the stack does not grow with the depth of the tree, and nothing is allocated, so a
// tree can be released when memory has run out.
void Node::releaseChildren(Node* first, Node* second) {
    for (Node* child : {second, first}) {
        if (child == nullptr) continue;
        child->parent = pendingRelease;
        pendingRelease = child;
    }
    if (draining) return;
    draining = true;
    while (pendingRelease != nullptr) {
        Node* node = pendingRelease;
        pendingRelease = node->parent;
        delete node;
    }
    draining = false;
}

UnaryNode::~UnaryNode() {
    if (keepChildren == 0) releaseChildren(child, nullptr);
}

BinaryNode::~BinaryNode() {
    if (keepChildren == 0) releaseChildren(left, right);
}

namespace {

// Evaluates the subtree under top, operands before their operators, with the partial values on a
// stack: a binary node's left operand is evaluated before its right, except that a division
// evaluates its divisor first and, when that is 0, not its dividend.
// The two stacks are kept for the thread's next evaluation: taken afresh for every subtree, their
// allocations took a third to a half of the time of evaluating a picture. Nothing evaluated here
// evaluates a subtree in turn: terminals are the only nodes whose evaluate it calls.
std::int32_t evaluateSubtree(const Node& top) {
    struct Frame {
        const Node* node;
        std::int32_t operandsDone;
    };
    thread_local std::vector<Frame> frames;
    thread_local std::vector<std::int32_t> values;
    frames.assign(1, {&top, 0});
    values.clear();
    while (!frames.empty()) {
        const Node* node = frames.back().node;
        const std::int32_t done = frames.back().operandsDone++;
        if (node->arity() == 1) {
            const auto* unary = static_cast<const UnaryNode*>(node);
            if (done == 0) {
                frames.push_back({unary->child, 0});
                continue;
            }
            values.back() = unary->apply(values.back());
        } else if (node->arity() == 2) {
            const auto* binary = static_cast<const BinaryNode*>(node);
            const bool divisorFirst = node->typeCode() == nodeType::divide;
            if (done == 0) {
                frames.push_back({divisorFirst ? binary->right : binary->left, 0});
                continue;
            }
            if (done == 1 && !(divisorFirst && values.back() == 0)) {
                frames.push_back({divisorFirst ? binary->left : binary->right, 0});
                continue;
            }
            if (done == 2) {
                const std::int32_t second = values.back();
                values.pop_back();
                const std::int32_t first = values.back();
                values.back() = divisorFirst ? binary->apply(second, first) : binary->apply(first, second);
            }  // A zero divisor is the quotient itself.
        } else {
            values.push_back(node->evaluate());
        }
        frames.pop_back();
    }
    return values.back();
}

// Writes the infix form of the subtree under top: text(piece) for the spelling around and between
// operands, terminal(node) for each terminal, in reading order, with pending pieces on a stack.
template <typename Text, typename Terminal>
void spellSubtree(const Node& top, Text&& text, Terminal&& terminal) {
    struct Item {
        const Node* node;  // Null for a piece of text.
        std::string_view piece;
    };
    std::vector<Item> items{{&top, {}}};
    while (!items.empty()) {
        const Item item = items.back();
        items.pop_back();
        if (item.node == nullptr) {
            if (!item.piece.empty()) text(item.piece);
            continue;
        }
        if (item.node->arity() == 1) {
            const auto* unary = static_cast<const UnaryNode*>(item.node);
            const Spelling spelling = unary->spelling();
            text(spelling.before);
            items.push_back({nullptr, spelling.after});
            items.push_back({unary->child, {}});
        } else if (item.node->arity() == 2) {
            const auto* binary = static_cast<const BinaryNode*>(item.node);
            text("(");
            items.push_back({nullptr, ")"});
            items.push_back({binary->right, {}});
            items.push_back({nullptr, binary->operatorText()});
            items.push_back({binary->left, {}});
        } else {
            terminal(*item.node);
        }
    }
}

void printSubtree(const Node& top, Console& console) {
    spellSubtree(
        top, [&console](std::string_view piece) { console.write(piece); },
        [&console](const Node& node) { node.print(console); });
}

void writeSubtree(const Node& top, OutputFile& out) {
    spellSubtree(
        top, [&out](std::string_view piece) { out.write(piece); }, [&out](const Node& node) { node.write(out); });
}

}  // namespace

namespace {

// Evaluation recurses, which is the fast way, this many levels deep, and evaluates what lies deeper
// with explicit stacks, so that a tree at the reader's depth bound takes no more than some
// kilobytes of any thread's stack.
constexpr std::int32_t kRecursionDepth = 256;
thread_local std::int32_t recursionLeft = kRecursionDepth;

// One level of the recursion, for as long as it lives.
struct Descent {
    Descent() { --recursionLeft; }
    ~Descent() { ++recursionLeft; }
    Descent(const Descent&) = delete;
    Descent& operator=(const Descent&) = delete;
};

}  // namespace

std::int32_t UnaryNode::evaluate() const {
    if (recursionLeft == 0) return evaluateSubtree(*this);
    const Descent descent;
    return apply(child->evaluate());
}
void UnaryNode::print(Console& console) const { printSubtree(*this, console); }
void UnaryNode::write(OutputFile& out) const { writeSubtree(*this, out); }

std::int32_t BinaryNode::evaluate() const {
    if (recursionLeft == 0) return evaluateSubtree(*this);
    const Descent descent;
    if (typeCode() == nodeType::divide) {
        const std::int32_t divisor = right->evaluate();
        return divisor == 0 ? 0 : apply(left->evaluate(), divisor);  // A zero divisor is the quotient.
    }
    const std::int32_t first = left->evaluate();
    return apply(first, right->evaluate());
}
void BinaryNode::print(Console& console) const { printSubtree(*this, console); }
void BinaryNode::write(OutputFile& out) const { writeSubtree(*this, out); }

void Number::print(Console& console) const { console.writeNumber(value); }
void Number::write(OutputFile& out) const { out.writeNumber(value); }
void Number::printName(Console& console) const { console.write("Number"); }

std::int32_t Variable::evaluate() const { return varValues[value]; }
void Variable::print(Console& console) const { console.writeCharacter(static_cast<char>(88 + value)); }
void Variable::write(OutputFile& out) const {
    out.write("var[");
    out.writeNumber(value);
    out.write("]");
}
void Variable::printName(Console& console) const { console.write("Variable"); }

std::int32_t Negate::apply(std::int32_t operand) const { return wrapping::negate(operand); }
void Negate::printName(Console& console) const { console.write("Negate()"); }

void Group::printName(Console& console) const { console.write("Group()"); }

std::int32_t Absolute::apply(std::int32_t operand) const { return wrapping::absolute(operand); }
void Absolute::printName(Console& console) const { console.write("Absolute()"); }

std::int32_t Plus::apply(std::int32_t a, std::int32_t b) const { return wrapping::add(a, b); }
NodeType Plus::typeCode() const { return nodeType::plus; }
void Plus::printName(Console& console) const { console.write("Plus(,)"); }

std::int32_t Minus::apply(std::int32_t a, std::int32_t b) const { return wrapping::subtract(a, b); }
NodeType Minus::typeCode() const { return nodeType::minus; }
void Minus::printName(Console& console) const { console.write("Minus(,)"); }

std::int32_t Multiply::apply(std::int32_t a, std::int32_t b) const { return wrapping::multiply(a, b); }
NodeType Multiply::typeCode() const { return nodeType::multiply; }
void Multiply::printName(Console& console) const { console.write("Multiply(,)"); }

std::int32_t Divide::apply(std::int32_t a, std::int32_t b) const { return wrapping::divide(a, b); }
NodeType Divide::typeCode() const { return nodeType::divide; }
void Divide::printName(Console& console) const { console.write("Divide(,)"); }

std::int32_t And::apply(std::int32_t a, std::int32_t b) const { return a & b; }
NodeType And::typeCode() const { return nodeType::bitAnd; }
void And::printName(Console& console) const { console.write("And(,)"); }

std::int32_t Or::apply(std::int32_t a, std::int32_t b) const { return a | b; }
NodeType Or::typeCode() const { return nodeType::bitOr; }
void Or::printName(Console& console) const { console.write("Or(,)"); }

std::int32_t XOr::apply(std::int32_t a, std::int32_t b) const { return a ^ b; }
NodeType XOr::typeCode() const { return nodeType::bitXor; }
void XOr::printName(Console& console) const { console.write("XOr(,)"); }
