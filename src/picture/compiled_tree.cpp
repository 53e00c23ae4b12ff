#include "picture/compiled_tree.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "picture/private/folds.h"
#include "picture/private/tape.h"
#include "tree/node.h"

namespace tape {
namespace {

// The slots of one tape as the compiler hands them out: always the lowest free one, found in
// logarithmic time however many slots are in use.
class SlotAllocator {
public:
    explicit SlotAllocator(Tape& target) : tape(target) {}

    void release(const Operand& operand) {
        if (operand.source != Source::slot || tape.slotPinned[operand.value] || !tape.slotInUse[operand.value]) return;
        tape.slotInUse[operand.value] = false;
        freeSlots.push(operand.value);
    }

    std::uint32_t allocate() {
        if (!freeSlots.empty()) {
            const std::uint32_t slot = freeSlots.top();
            freeSlots.pop();
            tape.slotInUse[slot] = true;
            return slot;
        }
        tape.slotInUse.push_back(true);
        tape.slotPinned.push_back(false);
        return tape.slotCount() - 1;
    }

    // An instruction may write over an operand that it is the last to read, except a division: it
    // may divide a block twice, the second time from the same operands (see the runner).
    Operand emit(Operation operation, const Operand& left, const Operand& right) {
        const bool keepOperands = operation == Operation::divide;
        if (!keepOperands) {
            release(left);
            release(right);
        }
        const std::uint32_t destination = allocate();
        if (keepOperands) {
            release(left);
            release(right);
        }
        tape.instructions.push_back({operation, left, right, destination});
        return {Source::slot, destination};
    }

private:
    Tape& tape;
    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> freeSlots;
};

// Drops the instructions whose value nothing reads, left behind by identities such as x * 0:
// backwards from the result, an instruction is kept when a kept one (or the result) reads its slot
// before the slot is written again.
void dropUnread(Tape& tape, const Operand& result) {
    std::vector<bool> read(tape.slotCount(), false);
    if (result.source == Source::slot) read[result.value] = true;
    std::vector<Instruction> kept;
    for (auto it = tape.instructions.rbegin(); it != tape.instructions.rend(); ++it) {
        if (!read[it->destination]) continue;
        read[it->destination] = false;
        for (const Operand& operand : {it->left, it->right}) {
            if (operand.source == Source::slot) read[operand.value] = true;
        }
        kept.push_back(*it);
    }
    tape.instructions.assign(kept.rbegin(), kept.rend());
}

bool unaryNode(const Node& node) {
    const NodeType type = node.typeCode();
    return type == nodeType::group || type == nodeType::negate || type == nodeType::absolute;
}

bool binaryNode(const Node& node) {
    const NodeType type = node.typeCode();
    return type >= nodeType::plus && type <= nodeType::bitXor;
}

// Of two operands, the right one is compiled first only when its subtree needs more than this many
// slots more than the left one's. Always taking the one that needs more first (Sethi and Ullman's
// order) gave the nine 61-node trees of the benchmarks the same time in all, but three of them
// became up to 1.2 times slower; with this margin their times tree by tree are those of the
// left-first order again, and a chain still takes a few slots however long it is.
constexpr std::uint32_t kReorderMargin = 2;

// A subtree's node count, the slots that it needs in the order in which its operands are compiled,
// and that order: a leaf needs none, an operation at least one, and two operands the slots of the
// first, or those of the second while the first's value is kept, whichever is more.
struct Shape {
    std::uint32_t size = 1;
    std::uint32_t slotsNeeded = 0;
    bool rightFirst = false;
};

// The shape of every subtree, by its root's place in pre-order: a node's left operand (or only one)
// follows it, and its right operand follows the left operand's subtree.
std::vector<Shape> shapesInPreOrder(const Node& top) {
    struct Frame {
        const Node* node;
        std::uint32_t index;
        bool operandsDone;
    };
    std::vector<Shape> shapes;
    std::vector<Frame> frames{{&top, 0, false}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const Node& node = *frame.node;
        if (!frame.operandsDone) {
            frame.operandsDone = true;
            frame.index = static_cast<std::uint32_t>(shapes.size());
            shapes.emplace_back();
            if (unaryNode(node)) {
                frames.push_back({static_cast<const UnaryNode&>(node).child, 0, false});
            } else if (binaryNode(node)) {
                frames.push_back({static_cast<const BinaryNode&>(node).right, 0, false});
                frames.push_back({static_cast<const BinaryNode&>(node).left, 0, false});
            }
            continue;
        }
        const std::uint32_t index = frame.index;
        frames.pop_back();
        Shape& shape = shapes[index];
        if (unaryNode(node)) {
            const Shape& only = shapes[index + 1];
            shape = {only.size + 1, std::max(only.slotsNeeded, 1u)};
        } else if (binaryNode(node)) {
            const Shape& left = shapes[index + 1];
            const Shape& right = shapes[index + 1 + left.size];
            const bool rightFirst = right.slotsNeeded > left.slotsNeeded + kReorderMargin;
            const Shape& first = rightFirst ? right : left;
            const Shape& second = rightFirst ? left : right;
            shape = {left.size + right.size + 1, std::max(first.slotsNeeded, second.slotsNeeded + 1), rightFirst};
        }
    }
    return shapes;
}

// Compiles a tree into the three tapes of a program, bottom-up.
class Compiler final : public Tapes {
public:
    explicit Compiler(Program& target)
        : program(target), columnSlots(target.columnTape), rowSlots(target.rowTape), pixelSlots(target.pixelTape) {}

    // Compiles the tree under top, operands before their operators, with pending nodes and compiled
    // operands on stacks on the heap, so any depth fits. Of two operands, the one whose subtree needs
    // many more slots is compiled first, so that its slots are free again while the other is
    // compiled: a tree then takes slots in the order of the logarithm of its size, where a chain
    // nested to the right, such as (X*Y) + ((X*Y) + ...), had taken one row of lanes for each level.
    Compiled compile(const Node& top) {
        const std::vector<Shape> shapes = shapesInPreOrder(top);
        struct Frame {
            const Node* node;
            std::uint32_t index;  // In pre-order, into shapes.
            bool operandsDone;
        };
        std::vector<Frame> frames{{&top, 0, false}};
        std::vector<Compiled> values;
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const Node& node = *frame.node;
            const std::uint32_t left = frame.index + 1;
            if (!frame.operandsDone && unaryNode(node)) {
                frame.operandsDone = true;
                frames.push_back({static_cast<const UnaryNode&>(node).child, left, false});
                continue;
            }
            if (!frame.operandsDone && binaryNode(node)) {
                frame.operandsDone = true;
                const std::uint32_t right = left + shapes[left].size;
                const auto& operands = static_cast<const BinaryNode&>(node);
                const bool rightFirst = shapes[frame.index].rightFirst;  // frame may move with the pushes.
                const Frame leftFrame{operands.left, left, false};
                const Frame rightFrame{operands.right, right, false};
                // The top of the stack is compiled first.
                frames.push_back(rightFirst ? leftFrame : rightFrame);
                frames.push_back(rightFirst ? rightFrame : leftFrame);
                continue;
            }
            const bool rightFirst = shapes[frame.index].rightFirst;
            frames.pop_back();
            values.push_back(compileOne(node, rightFirst, values));
        }
        return values.back();
    }
    // The operand through which the pixel tape reads a compiled value, written out. Tables that it
    // reads are kept.
    Operand pixelOperand(const Compiled& value) {
        const Compiled own = written(*this, value);
        return pixelOperand(own.kind, own.operand);
    }

private:
    // The compiled value of node, whose operands' values (if any) are the last on values, the right
    // one last unless it was compiled first: taken off.
    Compiled compileOne(const Node& node, bool rightFirst, std::vector<Compiled>& values) {
        static constexpr Operation kBinary[] = {Operation::add,    Operation::subtract, Operation::multiply,
                                                Operation::divide, Operation::bitAnd,   Operation::bitOr,
                                                Operation::bitXor};
        const auto take = [&values] {
            const Compiled last = values.back();
            values.pop_back();
            return last;
        };
        switch (node.typeCode()) {
            case nodeType::number: return constant(static_cast<std::uint32_t>(node.value));
            case nodeType::variable: return {node.value == 0 ? Kind::xOnly : Kind::yOnly, {Source::input, 0}};
            case nodeType::group: return take();
            case nodeType::negate: return combine(Operation::negate, take());
            case nodeType::absolute: return combine(Operation::absolute, take());
            default: break;
        }
        if (node.typeCode() < nodeType::plus || node.typeCode() > nodeType::bitXor) {
            return constant(static_cast<std::uint32_t>(node.evaluate()));  // Not a class that reads X or Y.
        }
        const Compiled second = take();
        const Compiled first = take();
        const Operation operation = kBinary[node.typeCode() - nodeType::plus];
        return rightFirst ? combine(operation, second, first) : combine(operation, first, second);
    }

    static Compiled constant(std::uint32_t value) { return {Kind::constant, {Source::constant, value}}; }

    Compiled combine(Operation operation, const Compiled& only) { return combine(operation, only, constant(0)); }

    Compiled combine(Operation operation, const Compiled& left, const Compiled& right) {
        return fold(*this, operation, left, right);
    }

    Operand emit(Kind kind, Operation operation, const Operand& left, const Operand& right) override {
        return slotsOf(kind).emit(operation, left, right);
    }

    void release(Kind kind, const Operand& operand) override { slotsOf(kind).release(operand); }

    Operand pixelOperand(Kind kind, const Operand& operand) override {
        switch (kind) {
            case Kind::constant:
            case Kind::mixed: return operand;
            case Kind::xOnly:
                if (operand.source == Source::input) return operand;
                program.columnTape.slotPinned[operand.value] = true;
                return {Source::columnTable, operand.value};
            case Kind::yOnly:
                if (operand.source == Source::input) return {Source::rowTable, kRowInput};
                program.rowTape.slotPinned[operand.value] = true;
                return {Source::rowTable, operand.value};
        }
        return operand;
    }

    SlotAllocator& slotsOf(Kind kind) {
        switch (kind) {
            case Kind::xOnly: return columnSlots;
            case Kind::yOnly: return rowSlots;
            case Kind::constant:
            case Kind::mixed: break;
        }
        return pixelSlots;
    }

    Program& program;
    SlotAllocator columnSlots;
    SlotAllocator rowSlots;
    SlotAllocator pixelSlots;
};

constexpr const char* kOperationNames[] = {"add", "subtract", "multiply", "divide",  "and",
                                           "or",  "xor",      "negate",   "absolute"};

// A letter and a number, appended (GCC 12 warns falsely on a character plus a string).
std::string named(char letter, std::uint32_t number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

// An operand of a tape whose slots are called `slot`: p, c or r.
std::string describeOperand(const Operand& operand, char slot) {
    switch (operand.source) {
        case Source::constant: return std::to_string(static_cast<std::int32_t>(operand.value));
        case Source::input: return slot == 'r' ? "y" : "x";
        case Source::slot: return named(slot, operand.value);
        case Source::columnTable: return named('c', operand.value);
        case Source::rowTable: return operand.value == kRowInput ? "y" : named('r', operand.value);
    }
    return "?";
}

void describe(const Tape& tape, const char* title, char slot, std::string& text) {
    text += title;
    text += ":\n";
    for (const Instruction& instruction : tape.instructions) {
        text += "  ";
        text += instruction.destination == kOutput ? std::string("row") : named(slot, instruction.destination);
        text += " = ";
        text += kOperationNames[static_cast<std::size_t>(instruction.operation)];
        text += ' ';
        text += describeOperand(instruction.left, slot);
        if (instruction.operation != Operation::negate && instruction.operation != Operation::absolute) {
            text += ", ";
            text += describeOperand(instruction.right, slot);
        }
        text += "\n";
    }
}

}  // namespace
}  // namespace tape

std::string describeTape(const CompiledTree& compiled) {
    const tape::Program& p = *compiled.program;
    std::string text;
    tape::describe(p.columnTape, "column tape", 'c', text);
    tape::describe(p.rowTape, "row tape", 'r', text);
    tape::describe(p.pixelTape, "pixel tape", 'p', text);
    if (p.result.source != tape::Source::slot) text += "row = " + tape::describeOperand(p.result, 'p') + "\n";
    return text;
}

CompiledTree::CompiledTree(const Node& root, std::int32_t firstX, std::int32_t width, std::int32_t firstY,
                           std::int32_t height)
    : program(std::make_unique<tape::Program>()) {
    tape::Program& p = *program;
    p.columns = width;
    p.rows = height;
    tape::Compiler compiler(p);
    const tape::Operand result = compiler.pixelOperand(compiler.compile(root));
    tape::dropUnread(p.pixelTape, result);
    // The instruction that makes the picture's value, always the pixel tape's last, writes the row itself.
    if (result.source == tape::Source::slot) p.pixelTape.instructions.back().destination = tape::kOutput;
    p.result = result;
    p.xValues.resize(static_cast<std::size_t>(width));
    p.yValues.resize(static_cast<std::size_t>(height));
    for (std::int32_t i = 0; i < width; ++i)
        p.xValues[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(firstX + i);
    for (std::int32_t i = 0; i < height; ++i)
        p.yValues[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(firstY + i);
    p.columnSlots.resize(std::size_t{p.columnTape.slotCount()} * width);
    p.rowSlots.resize(std::size_t{p.rowTape.slotCount()} * height);
    p.pixelSlots.resize(std::size_t{p.pixelTape.slotCount()} * width);
    tape::prepare(p);
}

CompiledTree::~CompiledTree() = default;

std::size_t CompiledTree::tapeLength() const { return program->pixelTape.instructions.size(); }

void CompiledTree::evaluateRow(std::int32_t rowIndex, std::int32_t* out) {
    evaluateRowIn(rowIndex, out, program->pixelSlots.data());
}

CompiledTree::Scratch CompiledTree::makeScratch() const {
    Scratch scratch;
    scratch.slots.resize(program->pixelSlots.size());
    return scratch;
}

void CompiledTree::evaluateRow(std::int32_t rowIndex, std::int32_t* out, Scratch& scratch) const {
    evaluateRowIn(rowIndex, out, scratch.slots.data());
}

void CompiledTree::evaluateRowIn(std::int32_t rowIndex, std::int32_t* out, std::uint32_t* slots) const {
    const tape::Program& p = *program;
    // int32_t and uint32_t may alias each other: the lanes are written into the caller's row.
    auto* lanesOut = reinterpret_cast<std::uint32_t*>(out);
    tape::runPixelRow(p, rowIndex, lanesOut, slots);
    const std::int32_t count = p.columns;
    switch (p.result.source) {
        case tape::Source::constant: std::fill(lanesOut, lanesOut + count, p.result.value); return;
        case tape::Source::input: std::copy(p.xValues.data(), p.xValues.data() + count, lanesOut); return;
        case tape::Source::columnTable: {
            const std::uint32_t* table = p.columnSlots.data() + std::size_t{p.result.value} * count;
            std::copy(table, table + count, lanesOut);
            return;
        }
        case tape::Source::rowTable: {
            const std::uint32_t y = p.yValues[static_cast<std::size_t>(rowIndex)];
            const std::uint32_t value =
                p.result.value == tape::kRowInput ? y : p.rowSlots[std::size_t{p.result.value} * p.rows + rowIndex];
            std::fill(lanesOut, lanesOut + count, value);
            return;
        }
        case tape::Source::slot: return;
    }
}
