#include "tree/tree.h"

#include <utility>

#include "core/decimal.h"
#include "core/random.h"

Tree::Tree() {
    terminalPrototypes = {new Number(), new Variable()};
    unaryPrototypes = {new Negate(), new Absolute()};
    binaryPrototypes = {new Plus(), new Minus(), new Multiply(), new Divide(), new And()};
    allPrototypes = {terminalPrototypes[0], terminalPrototypes[1], unaryPrototypes[0],
                     unaryPrototypes[1],    binaryPrototypes[0],   binaryPrototypes[1],
                     binaryPrototypes[2],   binaryPrototypes[3],   binaryPrototypes[4]};
}

Tree::~Tree() {
    delete root;
    for (Node* prototype : allPrototypes) {
        prototype->keepChildren = 1;
        delete prototype;
    }
    root = nullptr;
}

Node* Tree::growTree(BuildFaults& faults) {
    nodeCount = 0;
    auto* holder = new Group();
    holder->child = growNode(holder, faults);
    root = holder;
    return holder->child;
}

namespace {

Node* growthError(std::int32_t index, BuildFaults& faults) {
    BuildFault fault{"(Error making tree!)"};
    appendDecimal(fault.text, index);
    faults.push_back(std::move(fault));
    return nullptr;
}

}  // namespace

Node* Tree::growNode(Node* parent, BuildFaults& faults) {
    ++nodeCount;
    std::int32_t kind = nextRandom() % 3;
    if (nodeCount > growthLimit) kind = 0;

    if (kind == 0) {
        const std::int32_t index = nextRandom() % 2;
        switch (terminalPrototypes[static_cast<std::size_t>(index)]->typeCode()) {
            case nodeType::number: {
                auto* node = new Number(parent);
                node->value = nextRandom() & 255;
                return node;
            }
            case nodeType::variable: {
                auto* node = new Variable(parent);
                node->value = nextRandom() & 1;
                return node;
            }
            default: return growthError(index, faults);
        }
    }
    if (kind == 1) {
        const std::int32_t index = nextRandom() % 2;
        UnaryNode* node = nullptr;
        switch (unaryPrototypes[static_cast<std::size_t>(index)]->typeCode()) {
            case nodeType::negate: node = new Negate(parent); break;
            case nodeType::absolute: node = new Absolute(parent); break;
            default: return growthError(index, faults);
        }
        node->child = growNode(node, faults);
        return node;
    }
    const std::int32_t index = nextRandom() % 5;
    BinaryNode* node = nullptr;
    switch (binaryPrototypes[static_cast<std::size_t>(index)]->typeCode()) {
        case nodeType::plus: node = new Plus(parent); break;
        case nodeType::minus: node = new Minus(parent); break;
        case nodeType::multiply: node = new Multiply(parent); break;
        case nodeType::divide: node = new Divide(parent); break;
        case nodeType::bitAnd: node = new And(parent); break;
        case nodeType::bitOr: node = new Or(parent); break;
        case nodeType::bitXor: node = new XOr(parent); break;
        default: return growthError(index, faults);
    }
    node->left = growNode(node, faults);
    node->right = growNode(node, faults);
    return node;
}
