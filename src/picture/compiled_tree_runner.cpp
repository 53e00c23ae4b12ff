// Runs the tapes of a compiled tree. Each instruction becomes a step: a kernel chosen once for its
// operation and the shape of its operands, a loop over lanes that the compiler vectorises.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "picture/private/lane_loops.h"
#include "picture/private/pair_kernels.h"

namespace tape {
namespace {

template <Operation operation, bool aLanes, bool bLanes>
ZORVANE_MULTIVERSION void laneKernel(std::uint32_t* out, const Lanes* operands, std::int32_t count) {
    const Lanes a = operands[0];
    const Lanes b = operands[1];
    for (std::int32_t i = 0; i < count; ++i) out[i] = laneValue<operation>(lane<aLanes>(a, i), lane<bLanes>(b, i));
}

// The lanes of out[start .. end) that the single-precision pass could not divide.
template <bool aLanes, bool bLanes>
ZORVANE_INLINE void divideDouble(std::uint32_t* out, Lanes a, Lanes b, std::int32_t start, std::int32_t end) {
    for (std::int32_t i = start; i < end; ++i) {
        out[i] = lanes::divide(aLanes ? a.lanes[i] : a.scalar, bLanes ? b.lanes[i] : b.scalar);
    }
}

// The same for a divisor that is the same in every lane, through its magic number (found only when
// a block needs it), cheaper than double precision.
template <bool aLanes, bool bLanes>
struct DivideAgain {
    void operator()(std::uint32_t* out, Lanes a, Lanes b, std::int32_t start, std::int32_t end) {
        divideDouble<aLanes, bLanes>(out, a, b, start, end);
    }
};

template <>
struct DivideAgain<true, false> {
    void operator()(std::uint32_t* out, Lanes a, Lanes b, std::int32_t start, std::int32_t end) {
        if (!found) magic = lanes::magicFor(static_cast<std::int32_t>(b.scalar));
        found = true;
        for (std::int32_t i = start; i < end; ++i) out[i] = lanes::divideByMagic(a.lanes[i], magic);
    }
    lanes::Magic magic{};
    bool found = false;
};

template <bool aLanes, bool bLanes>
ZORVANE_INLINE void divideInBlocks(std::uint32_t* out, Lanes a, Lanes b, std::int32_t count) {
    const bool scalarsFit =
        (aLanes || lanes::fitsSingle(a.scalar) != 0) && (bLanes || lanes::fitsSingle(b.scalar) != 0);
    DivideAgain<aLanes, bLanes> divideAgain;
    if (!scalarsFit) return divideAgain(out, a, b, 0, count);
    for (std::int32_t start = 0; start < count; start += kDivisionBlock) {
        const std::int32_t end = std::min(start + kDivisionBlock, count);
        std::uint32_t fits = 1;
        for (std::int32_t i = start; i < end; ++i) {
            const std::uint32_t x = aLanes ? a.lanes[i] : a.scalar;
            const std::uint32_t y = bLanes ? b.lanes[i] : b.scalar;
            fits &= lanes::fitsSingle(x) & lanes::fitsSingle(y);
            out[i] = lanes::divideSingle(x, y);
        }
        if (fits == 0) divideAgain(out, a, b, start, end);
    }
}

template <>
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, true, true>(std::uint32_t* out, const Lanes* operands,
                                                                    std::int32_t count) {
    const Lanes a = operands[0];
    const Lanes b = operands[1];
    divideInBlocks<true, true>(out, a, b, count);
}

template <>
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, false, true>(std::uint32_t* out, const Lanes* operands,
                                                                     std::int32_t count) {
    const Lanes a = operands[0];
    const Lanes b = operands[1];
    divideInBlocks<false, true>(out, a, b, count);
}

// A divisor that is the same for every lane, a constant or the value of a Y-only subtree for the
// row: 0 gives 0, 1 the dividend, -1 its negation, -2147483648 1 for itself and 0 for any other;
// any other divides like a row of divisors, with the magic number for the blocks that do not fit
// single precision. (A multiplication by the magic number takes two multiplications of half the
// lanes and their shuffles, slower than a division in single precision.)
template <>
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, true, false>(std::uint32_t* out, const Lanes* operands,
                                                                     std::int32_t count) {
    const Lanes a = operands[0];
    const Lanes b = operands[1];
    const auto divisor = static_cast<std::int32_t>(b.scalar);
    switch (divisor) {
        case 0: std::fill(out, out + count, 0u); return;
        case 1: std::copy(a.lanes, a.lanes + count, out); return;
        case -1:
            for (std::int32_t i = 0; i < count; ++i) out[i] = 0u - a.lanes[i];
            return;
        case INT_MIN:
            for (std::int32_t i = 0; i < count; ++i) out[i] = static_cast<std::uint32_t>(a.lanes[i] == 0x80000000u);
            return;
        default: break;
    }
    divideInBlocks<true, false>(out, a, b, count);
}

template <Operation operation>
Kernel kernelOfShape(bool aLanes, bool bLanes) {
    if (aLanes && bLanes) return laneKernel<operation, true, true>;
    if (aLanes) return laneKernel<operation, true, false>;
    return laneKernel<operation, false, true>;
}

Kernel kernelFor(Operation operation, bool aLanes, bool bLanes) {
    switch (operation) {
        case Operation::add: return kernelOfShape<Operation::add>(aLanes, bLanes);
        case Operation::subtract: return kernelOfShape<Operation::subtract>(aLanes, bLanes);
        case Operation::multiply: return kernelOfShape<Operation::multiply>(aLanes, bLanes);
        case Operation::divide: return kernelOfShape<Operation::divide>(aLanes, bLanes);
        case Operation::bitAnd: return kernelOfShape<Operation::bitAnd>(aLanes, bLanes);
        case Operation::bitOr: return kernelOfShape<Operation::bitOr>(aLanes, bLanes);
        case Operation::bitXor: return kernelOfShape<Operation::bitXor>(aLanes, bLanes);
        case Operation::negate: return kernelOfShape<Operation::negate>(aLanes, bLanes);
        case Operation::absolute: return kernelOfShape<Operation::absolute>(aLanes, bLanes);
    }
    return nullptr;
}

// Where the operands of one tape are found: its own slots and input, and for the pixel tape the
// tables of the other two.
struct Places {
    std::uint32_t* slots;
    const std::uint32_t* input;
    std::int32_t count;
    const std::uint32_t* columnSlots;
};

Lanes lanesOf(const Operand& operand, const Places& places, std::uint32_t& rowValue) {
    rowValue = kNoRowValue;
    switch (operand.source) {
        case Source::constant: return {nullptr, operand.value};
        case Source::input: return {places.input, 0};
        case Source::slot: return {places.slots + std::size_t{operand.value} * places.count, 0};
        case Source::columnTable: return {places.columnSlots + std::size_t{operand.value} * places.count, 0};
        case Source::rowTable: rowValue = operand.value; return {nullptr, 0};
    }
    return {nullptr, 0};
}

std::uint32_t* destinationOf(const Instruction& instruction, const Places& places) {
    if (instruction.destination == kOutput) return nullptr;
    return places.slots + std::size_t{instruction.destination} * places.count;
}

Step stepFor(const Instruction& instruction, const Places& places) {
    Step step{};
    step.operands[0] = lanesOf(instruction.left, places, step.rowValues[0]);
    step.operands[1] = lanesOf(instruction.right, places, step.rowValues[1]);
    step.rowValues[2] = kNoRowValue;
    step.out = destinationOf(instruction, places);
    step.kernel =
        kernelFor(instruction.operation, step.operands[0].lanes != nullptr, step.operands[1].lanes != nullptr);
    return step;
}

Kernel pairKernelFor(Operation first, bool aLanes, bool bLanes, Operation second, bool cLanes, bool firstOnLeft) {
    switch (first) {
        case Operation::add: return tape::pairKernelFor<Operation::add>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::subtract:
            return tape::pairKernelFor<Operation::subtract>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::multiply:
            return tape::pairKernelFor<Operation::multiply>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::bitAnd:
            return tape::pairKernelFor<Operation::bitAnd>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::bitOr:
            return tape::pairKernelFor<Operation::bitOr>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::bitXor:
            return tape::pairKernelFor<Operation::bitXor>(aLanes, bLanes, second, cLanes, firstOnLeft);
        case Operation::divide:
        case Operation::negate:
        case Operation::absolute: break;
    }
    return nullptr;
}

bool cheapBinary(Operation operation) {
    return operation != Operation::divide && operation != Operation::negate && operation != Operation::absolute;
}

bool sameSlot(const Operand& operand, std::uint32_t slot) {
    return operand.source == Source::slot && operand.value == slot;
}

// The step of first and second together, when second is the one reader of first's result (each
// value of a tape is read once) and both are cheap; else no kernel.
Step pairStepFor(const Instruction& first, const Instruction& second, const Places& places) {
    Step step{};
    const bool onLeft = sameSlot(second.left, first.destination);
    const bool onRight = sameSlot(second.right, first.destination);
    if (!cheapBinary(first.operation) || !cheapBinary(second.operation) || onLeft == onRight) return step;
    const Step one = stepFor(first, places);
    const bool aLanes = one.operands[0].lanes != nullptr;
    const bool bLanes = one.operands[1].lanes != nullptr;
    const bool swap = !aLanes && commutative(first.operation);
    const int a = swap ? 1 : 0;
    step.operands[0] = one.operands[a];
    step.rowValues[0] = one.rowValues[a];
    step.operands[1] = one.operands[1 - a];
    step.rowValues[1] = one.rowValues[1 - a];
    step.operands[2] = lanesOf(onLeft ? second.right : second.left, places, step.rowValues[2]);
    step.out = destinationOf(second, places);
    step.kernel = pairKernelFor(first.operation, swap ? bLanes : aLanes, swap ? aLanes : bLanes, second.operation,
                                step.operands[2].lanes != nullptr, onLeft);
    return step;
}

Kernel thenDivideKernelFor(Operation first, bool aLanes, bool bLanes, bool cLanes, bool intoDividend) {
    switch (first) {
        case Operation::add: return tape::thenDivideKernelFor<Operation::add>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::subtract:
            return tape::thenDivideKernelFor<Operation::subtract>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::multiply:
            return tape::thenDivideKernelFor<Operation::multiply>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::bitAnd:
            return tape::thenDivideKernelFor<Operation::bitAnd>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::bitOr: return tape::thenDivideKernelFor<Operation::bitOr>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::bitXor:
            return tape::thenDivideKernelFor<Operation::bitXor>(aLanes, bLanes, cLanes, intoDividend);
        case Operation::divide:
        case Operation::negate:
        case Operation::absolute: break;
    }
    return nullptr;
}

Kernel divideThenKernelFor(bool aLanes, Operation second, bool cLanes, bool quotientOnLeft) {
    switch (second) {
        case Operation::add: return tape::divideThenKernelFor<Operation::add>(aLanes, cLanes, quotientOnLeft);
        case Operation::subtract: return tape::divideThenKernelFor<Operation::subtract>(aLanes, cLanes, quotientOnLeft);
        case Operation::multiply: return tape::divideThenKernelFor<Operation::multiply>(aLanes, cLanes, quotientOnLeft);
        case Operation::bitAnd: return tape::divideThenKernelFor<Operation::bitAnd>(aLanes, cLanes, quotientOnLeft);
        case Operation::bitOr: return tape::divideThenKernelFor<Operation::bitOr>(aLanes, cLanes, quotientOnLeft);
        case Operation::bitXor: return tape::divideThenKernelFor<Operation::bitXor>(aLanes, cLanes, quotientOnLeft);
        case Operation::divide:
        case Operation::negate:
        case Operation::absolute: break;
    }
    return nullptr;
}

bool reads(const Lanes& operand, const std::uint32_t* out) { return out != nullptr && operand.lanes == out; }

// A cheap instruction and a division, either way round, as one step: only for a row of divisors (a
// divisor that is the same across the row is better taken apart as it is), and only when the step
// writes over none of its operands, since a block may be computed twice.
Step divisionPairStepFor(const Instruction& first, const Instruction& second, const Places& places) {
    Step step{};
    const bool onLeft = sameSlot(second.left, first.destination);
    const bool onRight = sameSlot(second.right, first.destination);
    if (onLeft == onRight) return step;
    const Step one = stepFor(first, places);
    const Step two = stepFor(second, places);
    const int other = onLeft ? 1 : 0;  // The second's operand that is not the first's result.
    step.out = two.out;
    step.operands[2] = two.operands[other];
    step.rowValues[2] = two.rowValues[other];
    if (cheapBinary(first.operation) && second.operation == Operation::divide) {
        const bool cLanes = step.operands[2].lanes != nullptr;
        if (onLeft && !cLanes) return step;
        const bool aLanes = one.operands[0].lanes != nullptr;
        const int a = !aLanes && commutative(first.operation) ? 1 : 0;
        step.operands[0] = one.operands[a];
        step.rowValues[0] = one.rowValues[a];
        step.operands[1] = one.operands[1 - a];
        step.rowValues[1] = one.rowValues[1 - a];
        step.kernel = thenDivideKernelFor(first.operation, step.operands[0].lanes != nullptr,
                                          step.operands[1].lanes != nullptr, cLanes, onLeft);
    } else if (first.operation == Operation::divide && cheapBinary(second.operation) &&
               one.operands[1].lanes != nullptr) {
        step.operands[0] = one.operands[0];
        step.rowValues[0] = one.rowValues[0];
        step.operands[1] = one.operands[1];
        step.rowValues[1] = one.rowValues[1];
        step.kernel = divideThenKernelFor(step.operands[0].lanes != nullptr, second.operation,
                                          step.operands[2].lanes != nullptr, onLeft);
    }
    for (const Lanes& operand : step.operands) {
        if (reads(operand, step.out)) step.kernel = nullptr;
    }
    return step;
}

std::vector<Step> stepsFor(const Tape& tape, const Places& places) {
    std::vector<Step> steps;
    const std::vector<Instruction>& instructions = tape.instructions;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        if (i + 1 < instructions.size()) {
            Step pair = pairStepFor(instructions[i], instructions[i + 1], places);
            if (pair.kernel == nullptr) pair = divisionPairStepFor(instructions[i], instructions[i + 1], places);
            if (pair.kernel != nullptr) {
                steps.push_back(pair);
                ++i;
                continue;
            }
        }
        steps.push_back(stepFor(instructions[i], places));
    }
    return steps;
}

}  // namespace

std::uint32_t applyScalar(Operation operation, std::uint32_t a, std::uint32_t b) {
    switch (operation) {
        case Operation::add: return laneValue<Operation::add>(a, b);
        case Operation::subtract: return laneValue<Operation::subtract>(a, b);
        case Operation::multiply: return laneValue<Operation::multiply>(a, b);
        case Operation::divide: return laneValue<Operation::divide>(a, b);
        case Operation::bitAnd: return laneValue<Operation::bitAnd>(a, b);
        case Operation::bitOr: return laneValue<Operation::bitOr>(a, b);
        case Operation::bitXor: return laneValue<Operation::bitXor>(a, b);
        case Operation::negate: return laneValue<Operation::negate>(a, b);
        case Operation::absolute: return laneValue<Operation::absolute>(a, b);
    }
    return 0;
}

void prepare(Program& program) {
    for (const Step& step :
         stepsFor(program.columnTape, {program.columnSlots.data(), program.xValues.data(), program.columns, nullptr})) {
        step.kernel(step.out, step.operands, program.columns);
    }
    for (const Step& step :
         stepsFor(program.rowTape, {program.rowSlots.data(), program.yValues.data(), program.rows, nullptr})) {
        step.kernel(step.out, step.operands, program.rows);
    }
    program.pixelSteps = stepsFor(program.pixelTape, {program.pixelSlots.data(), program.xValues.data(),
                                                      program.columns, program.columnSlots.data()});
}

namespace {

// The steps point into program.pixelSlots; a pointer there is moved to the same lane of slots.
struct SlotMover {
    std::uintptr_t base;
    std::uintptr_t bytes;
    std::uint32_t* slots;

    template <typename Lane>
    Lane* moved(Lane* lanes) const {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(lanes) - base;  // Wraps when below.
        return offset < bytes ? slots + offset / sizeof(std::uint32_t) : lanes;
    }
};

}  // namespace

void runPixelRow(const Program& program, std::int32_t rowIndex, std::uint32_t* output, std::uint32_t* slots) {
    const std::uint32_t y = program.yValues[static_cast<std::size_t>(rowIndex)];
    const bool own = slots == program.pixelSlots.data();
    const SlotMover mover{reinterpret_cast<std::uintptr_t>(program.pixelSlots.data()),
                          program.pixelSlots.size() * sizeof(std::uint32_t), slots};
    for (const Step& step : program.pixelSteps) {
        Lanes operands[3] = {step.operands[0], step.operands[1], step.operands[2]};
        std::uint32_t* out = step.out;
        for (int i = 0; i < 3; ++i) {
            if (!own) operands[i].lanes = mover.moved(operands[i].lanes);
            const std::uint32_t slot = step.rowValues[i];
            if (slot == kNoRowValue) continue;
            operands[i].scalar = slot == kRowInput ? y : program.rowSlots[std::size_t{slot} * program.rows + rowIndex];
        }
        if (!own) out = mover.moved(out);
        step.kernel(out != nullptr ? out : output, operands, program.columns);
    }
}

}  // namespace tape
