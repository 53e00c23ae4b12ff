#include <utility>

#include "core/decimal.h"
#include "core/random.h"
#include "evolve/tree_walk.h"
#include "tree/tree.h"

namespace {

bool isTerminal(const Node* node) { return node->arity() == 0; }

bool hasOnlyTerminalChildren(const Node* node) {
    switch (node->arity()) {
        case 1: return isTerminal(static_cast<const UnaryNode*>(node)->child);
        case 2: {
            const auto* binary = static_cast<const BinaryNode*>(node);
            return isTerminal(binary->left) && isTerminal(binary->right);
        }
        default: return false;
    }
}

// The qualifying nodes below the root holder, in walk order. Sized from nodeCount, which is never
// less than the number of nodes below the root holder.
template <typename Qualifies>
NodeStack collectCandidates(const Tree& tree, Qualifies&& qualifies) {
    NodeStack candidates(tree.nodeCount + 1);
    walkTree(static_cast<UnaryNode*>(tree.root)->child, [&](Node* node) {
        if (qualifies(node)) candidates.push(node);
    });
    return candidates;
}

Node* drawVictim(const NodeStack& candidates) { return candidates[nextRandom() % candidates.count]; }

// Puts replacement where victim hangs in its parent; the replacement already names that parent.
void splice(Node* victim, Node* replacement) {
    Node* parent = victim->parent;
    if (parent->arity() == 1) {
        static_cast<UnaryNode*>(parent)->child = replacement;
        return;
    }
    auto* binary = static_cast<BinaryNode*>(parent);
    if (binary->left == victim) {
        binary->left = replacement;
    } else {
        binary->right = replacement;
    }
}

}  // namespace

Node* Tree::makeRandomNode(std::int32_t arity, Node* parent, BuildFaults& faults) {
    std::int32_t entry = 0;
    NodeType type = 0;
    bool accepted = false;
    switch (arity) {
        case 0:
            entry = nextRandom() % 2;
            type = terminalPrototypes[static_cast<std::size_t>(entry)]->typeCode();
            accepted = type == nodeType::number || type == nodeType::variable;
            break;
        case 1:
            entry = nextRandom() % 2;
            type = unaryPrototypes[static_cast<std::size_t>(entry)]->typeCode();
            accepted = type == nodeType::negate || type == nodeType::absolute;
            break;
        case 2:
            entry = nextRandom() % 5;
            type = binaryPrototypes[static_cast<std::size_t>(entry)]->typeCode();
            accepted = type >= nodeType::plus && type <= nodeType::bitXor;
            break;
        default: break;
    }
    if (!accepted) {
        BuildFault fault{"(Error making tree!) whichNode:"};
        appendDecimal(fault.text, entry);
        fault.text += "branchType:";
        appendDecimal(fault.text, arity);
        faults.push_back(std::move(fault));
        return nullptr;
    }
    Node* node = makeNodeOfType(type, parent, faults);
    if (type == nodeType::number) node->value = nextRandom() & 255;
    if (type == nodeType::variable) node->value = nextRandom() & 1;
    return node;
}

// One node is replaced by a fresh random node of the same arity, which takes over its subtrees.
BuildFaults Tree::mutatePoint() {
    BuildFaults faults;
    const NodeStack candidates = collectCandidates(*this, [](const Node*) { return true; });
    Node* victim = drawVictim(candidates);
    Node* replacement = makeRandomNode(victim->arity(), victim->parent, faults);
    if (replacement == nullptr) return faults;
    if (victim->arity() == 1) {
        auto* unary = static_cast<UnaryNode*>(replacement);
        unary->child = static_cast<UnaryNode*>(victim)->child;
        unary->child->parent = unary;
    } else if (victim->arity() == 2) {
        auto* binary = static_cast<BinaryNode*>(replacement);
        binary->left = static_cast<BinaryNode*>(victim)->left;
        binary->right = static_cast<BinaryNode*>(victim)->right;
        binary->left->parent = binary;
        binary->right->parent = binary;
    }
    splice(victim, replacement);
    victim->keepChildren = 1;
    delete victim;
    return faults;
}

// One terminal becomes a fresh unary or binary node over fresh random terminals.
BuildFaults Tree::mutateAdd() {
    BuildFaults faults;
    const NodeStack candidates = collectCandidates(*this, isTerminal);
    Node* victim = drawVictim(candidates);
    const std::int32_t arity = (nextRandom() & 1) != 0 ? 1 : 2;
    Node* replacement = makeRandomNode(arity, victim->parent, faults);
    if (replacement == nullptr) return faults;
    if (arity == 1) {
        static_cast<UnaryNode*>(replacement)->child = makeRandomNode(0, replacement, faults);
    } else {
        static_cast<BinaryNode*>(replacement)->left = makeRandomNode(0, replacement, faults);
        static_cast<BinaryNode*>(replacement)->right = makeRandomNode(0, replacement, faults);
    }
    splice(victim, replacement);
    victim->keepChildren = 0;
    delete victim;
    nodeCount = countNodes();
    return faults;
}

// One node whose children are all terminals collapses into a fresh random terminal.
BuildFaults Tree::mutateSubtract() {
    BuildFaults faults;
    const NodeStack candidates = collectCandidates(*this, hasOnlyTerminalChildren);
    if (candidates.count == 0) return faults;
    Node* victim = drawVictim(candidates);
    Node* replacement = makeRandomNode(0, victim->parent, faults);
    if (replacement == nullptr) return faults;
    splice(victim, replacement);
    victim->keepChildren = 0;
    delete victim;
    nodeCount = countNodes();
    return faults;
}

BuildFaults Tree::mutateRandom() {
    const std::int32_t choice = nextRandom() % 1000;
    if (choice < 200) return mutatePoint();
    if (choice < 600) return mutateSubtract();
    return mutateAdd();
}
