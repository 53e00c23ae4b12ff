#include "picture/compiled_tree.h"

#include <algorithm>

#include "picture/lane_kernels.h"
#include "tree/node.h"

// Where the compiler can, the tape runner is built twice, for AVX2 and for the baseline, and the
// better one is chosen when the program starts.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZORVANE_MULTIVERSION __attribute__((target_clones("avx2", "default")))
#else
#define ZORVANE_MULTIVERSION
#endif

namespace {

using Operand = CompiledTree::Operand;
using Operation = CompiledTree::Operation;
using Source = CompiledTree::Source;
using Tape = CompiledTree::Tape;

// An operand as a running tape sees it: a row of lanes, or one value for every lane.
struct Resolved {
    const std::uint32_t* lanes;
    std::uint32_t scalar;
};

inline std::uint32_t negateLane(std::uint32_t a, std::uint32_t) { return 0u - a; }

// Hands use the function that an operation applies to one lane (unary ones ignore their second
// argument). Folding constants and running tapes both take their arithmetic from here.
template <typename Use>
inline __attribute__((always_inline)) void withLaneFunction(Operation operation, Use&& use) {
    switch (operation) {
        case Operation::add: use([](std::uint32_t a, std::uint32_t b) { return a + b; }); return;
        case Operation::subtract: use([](std::uint32_t a, std::uint32_t b) { return a - b; }); return;
        case Operation::multiply: use([](std::uint32_t a, std::uint32_t b) { return a * b; }); return;
        case Operation::divide: use(lanes::divide); return;
        case Operation::bitAnd: use([](std::uint32_t a, std::uint32_t b) { return a & b; }); return;
        case Operation::bitOr: use([](std::uint32_t a, std::uint32_t b) { return a | b; }); return;
        case Operation::bitXor: use([](std::uint32_t a, std::uint32_t b) { return a ^ b; }); return;
        case Operation::negate: use(negateLane); return;
        case Operation::absolute: use([](std::uint32_t a, std::uint32_t) { return lanes::absolute(a); }); return;
    }
}

std::uint32_t applyScalar(Operation operation, std::uint32_t a, std::uint32_t b) {
    std::uint32_t result = 0;
    withLaneFunction(operation, [&](auto f) { result = f(a, b); });
    return result;
}

template <typename Function>
inline __attribute__((always_inline)) void applyLanes(Function f, std::uint32_t* out, Resolved a, Resolved b,
                                                      std::int32_t count) {
    if (a.lanes != nullptr && b.lanes != nullptr) {
        for (std::int32_t i = 0; i < count; ++i) out[i] = f(a.lanes[i], b.lanes[i]);
    } else if (a.lanes != nullptr) {
        const std::uint32_t s = b.scalar;
        for (std::int32_t i = 0; i < count; ++i) out[i] = f(a.lanes[i], s);
    } else if (b.lanes != nullptr) {
        const std::uint32_t s = a.scalar;
        for (std::int32_t i = 0; i < count; ++i) out[i] = f(s, b.lanes[i]);
    } else {
        std::fill(out, out + count, f(a.scalar, b.scalar));
    }
}

// A divisor that is the same for every lane (a constant, or the value of a Y-only subtree for the
// row) is taken apart once: 0 gives 0, 1 the dividend, -1 its negation, and any other but
// -2147483648 a multiplication by its magic number, far cheaper than dividing in double precision.
inline __attribute__((always_inline)) void divideLanes(std::uint32_t* out, Resolved a, Resolved b, std::int32_t count) {
    const auto divisor = static_cast<std::int32_t>(b.scalar);
    if (b.lanes != nullptr || a.lanes == nullptr || divisor == INT32_MIN) {
        applyLanes(lanes::divide, out, a, b, count);
        return;
    }
    switch (divisor) {
        case 0: std::fill(out, out + count, 0u); return;
        case 1: std::copy(a.lanes, a.lanes + count, out); return;
        case -1: applyLanes(negateLane, out, a, b, count); return;
        default: break;
    }
    const lanes::Magic magic = lanes::magicFor(divisor);
    applyLanes([magic](std::uint32_t x, std::uint32_t) { return lanes::divideByMagic(x, magic); }, out, a, b, count);
}

// Runs every instruction of a tape over count lanes; resolve maps an operand to its lanes or value.
template <typename Resolve>
inline __attribute__((always_inline)) void runTape(const Tape& tape, std::uint32_t* slots, std::int32_t count,
                                                   const Resolve& resolve) {
    for (const CompiledTree::Instruction& instruction : tape.instructions) {
        std::uint32_t* out = slots + static_cast<std::size_t>(instruction.destination) * count;
        const Resolved a = resolve(instruction.left);
        const Resolved b = resolve(instruction.right);
        if (instruction.operation == Operation::divide) {
            divideLanes(out, a, b, count);
            continue;
        }
        withLaneFunction(instruction.operation, [&](auto f) { applyLanes(f, out, a, b, count); });
    }
}

struct VectorContext {
    const std::uint32_t* input;
    const std::uint32_t* slots;
    std::int32_t count;
    Resolved operator()(const Operand& operand) const {
        switch (operand.source) {
            case Source::input: return {input, 0};
            case Source::slot: return {slots + static_cast<std::size_t>(operand.value) * count, 0};
            case Source::constant:
            case Source::columnTable:
            case Source::rowTable: break;
        }
        return {nullptr, operand.value};
    }
};

struct PixelContext {
    const std::uint32_t* xValues;
    const std::uint32_t* pixelSlots;
    const std::uint32_t* columnSlots;
    const std::uint32_t* rowSlots;
    std::uint32_t y;
    std::int32_t rowIndex, columns, rows;
    Resolved operator()(const Operand& operand) const {
        switch (operand.source) {
            case Source::constant: return {nullptr, operand.value};
            case Source::input: return {xValues, 0};
            case Source::slot: return {pixelSlots + static_cast<std::size_t>(operand.value) * columns, 0};
            case Source::columnTable: return {columnSlots + static_cast<std::size_t>(operand.value) * columns, 0};
            case Source::rowTable:
                if (operand.value == kRowInput) return {nullptr, y};
                return {nullptr, rowSlots[static_cast<std::size_t>(operand.value) * rows + rowIndex]};
        }
        return {nullptr, 0};
    }
    static constexpr std::uint32_t kRowInput = 0xFFFFFFFFu;
};

ZORVANE_MULTIVERSION
void runVectorTape(const Tape& tape, std::uint32_t* slots, std::int32_t count, const std::uint32_t* input) {
    runTape(tape, slots, count, VectorContext{input, slots, count});
}

ZORVANE_MULTIVERSION
void runPixelTape(const Tape& tape, std::uint32_t* slots, const PixelContext& context) {
    runTape(tape, slots, context.columns, context);
}

void release(Tape& tape, const Operand& operand) {
    if (operand.source == Source::slot && !tape.slotPinned[operand.value]) tape.slotInUse[operand.value] = false;
}

std::uint32_t allocate(Tape& tape) {
    for (std::uint32_t slot = 0; slot < tape.slotCount(); ++slot) {
        if (!tape.slotInUse[slot]) {
            tape.slotInUse[slot] = true;
            return slot;
        }
    }
    tape.slotInUse.push_back(true);
    tape.slotPinned.push_back(false);
    return tape.slotCount() - 1;
}

Operand emit(Tape& tape, Operation operation, const Operand& left, const Operand& right) {
    release(tape, left);
    release(tape, right);
    const std::uint32_t destination = allocate(tape);
    tape.instructions.push_back({operation, left, right, destination});
    return {Source::slot, destination};
}

}  // namespace

CompiledTree::CompiledTree(const Node& root, std::int32_t firstX, std::int32_t width, std::int32_t firstY,
                           std::int32_t height)
    : columns(width), rows(height), xValues(static_cast<std::size_t>(width)), yValues(static_cast<std::size_t>(height)) {
    const Compiled compiled = compile(root);
    result = pixelOperand(compiled);
    for (std::int32_t i = 0; i < width; ++i) xValues[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(firstX + i);
    for (std::int32_t i = 0; i < height; ++i) yValues[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(firstY + i);
    columnSlots.resize(std::size_t{columnTape.slotCount()} * columns);
    rowSlots.resize(std::size_t{rowTape.slotCount()} * rows);
    pixelSlots.resize(std::size_t{pixelTape.slotCount()} * columns);
    runVectorTape(columnTape, columnSlots.data(), columns, xValues.data());
    runVectorTape(rowTape, rowSlots.data(), rows, yValues.data());
}

CompiledTree::Compiled CompiledTree::compile(const Node& node) {
    switch (node.typeCode()) {
        case nodeType::variable:
            return {node.value == 0 ? Kind::xOnly : Kind::yOnly, {Source::input, 0}};
        case nodeType::group: return compile(*static_cast<const UnaryNode&>(node).child);
        case nodeType::negate:
        case nodeType::absolute: {
            const Compiled child = compile(*static_cast<const UnaryNode&>(node).child);
            return combine(node.typeCode() == nodeType::negate ? Operation::negate : Operation::absolute, child, nullptr);
        }
        default: break;
    }
    const bool knownBinary = node.typeCode() >= nodeType::plus && node.typeCode() <= nodeType::bitXor;
    if (!knownBinary) return {Kind::constant, {Source::constant, static_cast<std::uint32_t>(node.evaluate())}};
    static constexpr Operation kBinary[] = {Operation::add,    Operation::subtract, Operation::multiply, Operation::divide,
                                            Operation::bitAnd, Operation::bitOr,    Operation::bitXor};
    const auto& binary = static_cast<const BinaryNode&>(node);
    const Compiled left = compile(*binary.left);
    const Compiled right = compile(*binary.right);
    return combine(kBinary[node.typeCode() - nodeType::plus], left, &right);
}

CompiledTree::Compiled CompiledTree::combine(Operation operation, const Compiled& left, const Compiled* right) {
    const Compiled none{Kind::constant, {Source::constant, 0}};
    const Compiled& second = right != nullptr ? *right : none;
    const bool leftConstant = left.kind == Kind::constant;
    const bool rightConstant = second.kind == Kind::constant;
    if (leftConstant && rightConstant) {
        return {Kind::constant,
                {Source::constant, applyScalar(operation, left.operand.value, second.operand.value)}};
    }
    const Kind kind = leftConstant ? second.kind : rightConstant ? left.kind : left.kind == second.kind ? left.kind : Kind::mixed;
    if (kind == Kind::xOnly) return {kind, emit(columnTape, operation, left.operand, second.operand)};
    if (kind == Kind::yOnly) return {kind, emit(rowTape, operation, left.operand, second.operand)};
    const Operand a = pixelOperand(left);
    const Operand b = pixelOperand(second);
    return {Kind::mixed, emit(pixelTape, operation, a, b)};
}

// The operand through which the pixel tape reads a compiled value. Tables that it reads are kept.
CompiledTree::Operand CompiledTree::pixelOperand(const Compiled& value) {
    switch (value.kind) {
        case Kind::constant:
        case Kind::mixed: return value.operand;
        case Kind::xOnly:
            if (value.operand.source == Source::input) return value.operand;
            columnTape.slotPinned[value.operand.value] = true;
            return {Source::columnTable, value.operand.value};
        case Kind::yOnly:
            if (value.operand.source == Source::input) return {Source::rowTable, PixelContext::kRowInput};
            rowTape.slotPinned[value.operand.value] = true;
            return {Source::rowTable, value.operand.value};
    }
    return value.operand;
}

void CompiledTree::evaluateRow(std::int32_t rowIndex, std::int32_t* out) {
    const PixelContext context{xValues.data(),
                               pixelSlots.data(),
                               columnSlots.data(),
                               rowSlots.data(),
                               yValues[static_cast<std::size_t>(rowIndex)],
                               rowIndex,
                               columns,
                               rows};
    runPixelTape(pixelTape, pixelSlots.data(), context);
    const Resolved value = context(result);
    if (value.lanes == nullptr) {
        std::fill(out, out + columns, static_cast<std::int32_t>(value.scalar));
        return;
    }
    for (std::int32_t i = 0; i < columns; ++i) out[i] = static_cast<std::int32_t>(value.lanes[i]);
}
