#include <utility>

#include "core/decimal.h"
#include "evolve/tree_walk.h"
#include "tree/tree.h"

Node* Tree::makeNodeOfType(NodeType type, Node* parent, BuildFaults& faults) {
    switch (type) {
        case nodeType::number: return new Number(parent);
        case nodeType::variable: return new Variable(parent);
        case nodeType::negate: return new Negate(parent);
        case nodeType::group: return new Group(parent);
        case nodeType::absolute: return new Absolute(parent);
        case nodeType::plus: return new Plus(parent);
        case nodeType::minus: return new Minus(parent);
        case nodeType::multiply: return new Multiply(parent);
        case nodeType::divide: return new Divide(parent);
        case nodeType::bitAnd: return new And(parent);
        case nodeType::bitOr: return new Or(parent);
        case nodeType::bitXor: return new XOr(parent);
        default: {
            BuildFault fault{"Error in entered node type (type:"};
            appendDecimal(fault.text, type);
            fault.text += ")";
            faults.push_back(std::move(fault));
            return nullptr;
        }
    }
}

// The copy is built one level ahead of the walk over the source: when a node is visited its
// children's twins are made (left first), and a terminal's value is filled in when it is visited.
// The copy stack holds the twins of the left subtrees waiting on the walk's own stack.
BuildFaults Tree::copyTree(const Node* source) {
    BuildFaults faults;
    delete root;
    root = makeNodeOfType(source->typeCode(), nullptr, faults);
    NodeStack copyStack(kWalkStackCapacity);
    Node* twin = root;
    // The walk only reads the source.
    walkTree(const_cast<Node*>(source), [&](Node* original) {
        if (!faults.empty()) return;
        switch (original->arity()) {
            case 1: {
                auto* copy = static_cast<UnaryNode*>(twin);
                copy->child = makeNodeOfType(static_cast<UnaryNode*>(original)->child->typeCode(), copy, faults);
                twin = copy->child;
                break;
            }
            case 2: {
                auto* binary = static_cast<BinaryNode*>(original);
                auto* copy = static_cast<BinaryNode*>(twin);
                copy->left = makeNodeOfType(binary->left->typeCode(), copy, faults);
                copyStack.push(copy->left);
                copy->right = makeNodeOfType(binary->right->typeCode(), copy, faults);
                twin = copy->right;
                break;
            }
            default:
                twin->value = twin->typeCode() == nodeType::variable ? original->value : original->evaluate();
                if (copyStack.count > 0) twin = copyStack.pop();
                break;
        }
    });
    if (!faults.empty()) {
        // What was copied has holes; the tree is left empty rather than half made.
        delete root;
        root = nullptr;
        nodeCount = 0;
        return faults;
    }
    countNodes();
    return faults;
}

std::int32_t Tree::countNodes() {
    std::int32_t count = 0;
    walkTree(root, [&count](Node*) { ++count; });
    nodeCount = count;
    return count;
}
