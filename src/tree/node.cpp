#include "tree/node.h"

#include <vector>

#include "core/var_values.h"
#include "core/wrapping.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {
// Nodes whose destruction is under way; set while the outermost release drains it.
std::vector<Node*>* pendingRelease = nullptr;

constexpr const char* kBaseNodeText = "(base Node: This is an error.)";
}  // namespace

Node::~Node() { --live; }

void Node::print() const { console().write(kBaseNodeText); }
void Node::write(OutputFile& out) const { out.write(kBaseNodeText); }
void Node::printName() const { console().write("(Just the base node here (error))"); }

// The first child is destroyed completely before the second. Nested destructions only queue their
// children, so the stack does not grow with the depth of the tree.
void Node::releaseChildren(Node* first, Node* second) {
    if (pendingRelease != nullptr) {
        if (second != nullptr) pendingRelease->push_back(second);
        if (first != nullptr) pendingRelease->push_back(first);
        return;
    }
    std::vector<Node*> pending;
    pendingRelease = &pending;
    releaseChildren(first, second);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        delete node;
    }
    pendingRelease = nullptr;
}

UnaryNode::~UnaryNode() {
    if (keepChildren == 0) releaseChildren(child, nullptr);
}

BinaryNode::~BinaryNode() {
    if (keepChildren == 0) releaseChildren(left, right);
}

void BinaryNode::printBinary(char op) const {
    console().write("(");
    left->print();
    console().writeCharacter(op);
    right->print();
    console().write(")");
}

void BinaryNode::writeBinary(OutputFile& out, char op) const {
    out.write("(");
    left->write(out);
    out.write(std::string_view(&op, 1));
    right->write(out);
    out.write(")");
}

void Number::print() const { console().writeNumber(value); }
void Number::write(OutputFile& out) const { out.writeNumber(value); }
void Number::printName() const { console().write("Number"); }

std::int32_t Variable::evaluate() const { return varValues[value]; }
void Variable::print() const { console().writeCharacter(static_cast<char>(88 + value)); }
void Variable::write(OutputFile& out) const {
    out.write("var[");
    out.writeNumber(value);
    out.write("]");
}
void Variable::printName() const { console().write("Variable"); }

std::int32_t Negate::evaluate() const { return wrapping::negate(child->evaluate()); }
void Negate::print() const {
    console().write("-");
    child->print();
}
void Negate::write(OutputFile& out) const {
    out.write("-");
    child->write(out);
}
void Negate::printName() const { console().write("Negate()"); }

void Group::print() const {
    console().write("(");
    child->print();
    console().write(")");
}
void Group::write(OutputFile& out) const {
    out.write("(");
    child->write(out);
    out.write(")");
}
void Group::printName() const { console().write("Group()"); }

std::int32_t Absolute::evaluate() const { return wrapping::absolute(child->evaluate()); }
void Absolute::print() const {
    console().write("abs(");
    child->print();
    console().write(")");
}
void Absolute::write(OutputFile& out) const {
    out.write("abs(");
    child->write(out);
    out.write(")");
}
void Absolute::printName() const { console().write("Absolute()"); }

std::int32_t Plus::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return wrapping::add(a, b);
}
NodeType Plus::typeCode() const { return nodeType::plus; }
void Plus::print() const { printBinary('+'); }
void Plus::write(OutputFile& out) const { writeBinary(out, '+'); }
void Plus::printName() const { console().write("Plus(,)"); }

std::int32_t Minus::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return wrapping::subtract(a, b);
}
NodeType Minus::typeCode() const { return nodeType::minus; }
void Minus::print() const { printBinary('-'); }
void Minus::write(OutputFile& out) const { writeBinary(out, '-'); }
void Minus::printName() const { console().write("Minus(,)"); }

std::int32_t Multiply::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return wrapping::multiply(a, b);
}
NodeType Multiply::typeCode() const { return nodeType::multiply; }
void Multiply::print() const { printBinary('*'); }
void Multiply::write(OutputFile& out) const { writeBinary(out, '*'); }
void Multiply::printName() const { console().write("Multiply(,)"); }

// The divisor is evaluated first; a zero divisor leaves the dividend unevaluated.
std::int32_t Divide::evaluate() const {
    const std::int32_t divisor = right->evaluate();
    if (divisor == 0) return 0;
    return wrapping::divide(left->evaluate(), divisor);
}
NodeType Divide::typeCode() const { return nodeType::divide; }
void Divide::print() const { printBinary('/'); }
void Divide::write(OutputFile& out) const { writeBinary(out, '/'); }
void Divide::printName() const { console().write("Divide(,)"); }

std::int32_t And::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return a & b;
}
NodeType And::typeCode() const { return nodeType::bitAnd; }
void And::print() const { printBinary('&'); }
void And::write(OutputFile& out) const { writeBinary(out, '&'); }
void And::printName() const { console().write("And(,)"); }

std::int32_t Or::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return a | b;
}
NodeType Or::typeCode() const { return nodeType::bitOr; }
void Or::print() const { printBinary('|'); }
void Or::write(OutputFile& out) const { writeBinary(out, '|'); }
void Or::printName() const { console().write("Or(,)"); }

std::int32_t XOr::evaluate() const {
    const std::int32_t a = left->evaluate();
    const std::int32_t b = right->evaluate();
    return a ^ b;
}
NodeType XOr::typeCode() const { return nodeType::bitXor; }
void XOr::print() const { printBinary('^'); }
void XOr::write(OutputFile& out) const { writeBinary(out, '^'); }
void XOr::printName() const { console().write("XOr(,)"); }
