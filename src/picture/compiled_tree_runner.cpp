// Runs the tapes of a compiled tree. Each instruction becomes a step: a kernel chosen once for its
// operation and the shape of its operands, a loop over lanes that the compiler vectorises.

#include <algorithm>
#include <climits>

#include "picture/lane_kernels.h"
#include "picture/private/tape.h"

// Where the compiler can, each kernel is built twice, for AVX2 and for the baseline, and the better
// one is chosen when the program starts.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZORVANE_MULTIVERSION __attribute__((target_clones("avx2", "default")))
#else
#define ZORVANE_MULTIVERSION
#endif
// The helpers below are inlined into each build of a kernel, so each gets its own instructions.
#define ZORVANE_INLINE inline __attribute__((always_inline))

namespace tape {
namespace {

template <Operation operation>
ZORVANE_INLINE std::uint32_t laneValue(std::uint32_t a, std::uint32_t b) {
    switch (operation) {
        case Operation::add: return a + b;
        case Operation::subtract: return a - b;
        case Operation::multiply: return a * b;
        case Operation::divide: return lanes::divide(a, b);
        case Operation::bitAnd: return a & b;
        case Operation::bitOr: return a | b;
        case Operation::bitXor: return a ^ b;
        case Operation::negate: return 0u - a;
        case Operation::absolute: return lanes::absolute(a);
    }
    return 0;
}

template <Operation operation, bool aLanes, bool bLanes>
ZORVANE_MULTIVERSION void laneKernel(const Step&, std::uint32_t* out, Lanes a, Lanes b, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        out[i] = laneValue<operation>(aLanes ? a.lanes[i] : a.scalar, bLanes ? b.lanes[i] : b.scalar);
    }
}

// Lanes are divided a block at a time, first in single precision while gathering whether every
// operand fitted it; a block where one did not is divided again in double precision. Large values
// come in patches, so few blocks are divided twice. The compiler never gives a division the slot
// of one of its operands, so they are still there the second time.
constexpr std::int32_t kDivisionBlock = 128;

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
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, true, true>(const Step&, std::uint32_t* out, Lanes a, Lanes b,
                                                                    std::int32_t count) {
    divideInBlocks<true, true>(out, a, b, count);
}

template <>
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, false, true>(const Step&, std::uint32_t* out, Lanes a, Lanes b,
                                                                     std::int32_t count) {
    divideInBlocks<false, true>(out, a, b, count);
}

// A divisor that is the same for every lane, a constant or the value of a Y-only subtree for the
// row: 0 gives 0, 1 the dividend, -1 its negation, -2147483648 1 for itself and 0 for any other;
// any other divides like a row of divisors, with the magic number for the blocks that do not fit
// single precision. (A multiplication by the magic number takes two multiplications of half the
// lanes and their shuffles, slower than a division in single precision.)
template <>
ZORVANE_MULTIVERSION void laneKernel<Operation::divide, true, false>(const Step&, std::uint32_t* out, Lanes a, Lanes b,
                                                                     std::int32_t count) {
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

Step stepFor(const Instruction& instruction, const Places& places) {
    Step step{};
    step.a = lanesOf(instruction.left, places, step.aRowValue);
    step.b = lanesOf(instruction.right, places, step.bRowValue);
    step.out = instruction.destination == kOutput ? nullptr
                                                  : places.slots + std::size_t{instruction.destination} * places.count;
    step.kernel = kernelFor(instruction.operation, step.a.lanes != nullptr, step.b.lanes != nullptr);
    return step;
}

void runSteps(const std::vector<Step>& steps, std::uint32_t* output, std::int32_t count) {
    for (const Step& step : steps) step.kernel(step, step.out != nullptr ? step.out : output, step.a, step.b, count);
}

void runVectorTape(const Tape& tape, const Places& places) {
    std::vector<Step> steps;
    for (const Instruction& instruction : tape.instructions) steps.push_back(stepFor(instruction, places));
    runSteps(steps, nullptr, places.count);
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
    runVectorTape(program.columnTape, {program.columnSlots.data(), program.xValues.data(), program.columns, nullptr});
    runVectorTape(program.rowTape, {program.rowSlots.data(), program.yValues.data(), program.rows, nullptr});
    const Places pixelPlaces{program.pixelSlots.data(), program.xValues.data(), program.columns,
                             program.columnSlots.data()};
    for (const Instruction& instruction : program.pixelTape.instructions) {
        program.pixelSteps.push_back(stepFor(instruction, pixelPlaces));
    }
}

void runPixelRow(const Program& program, std::int32_t rowIndex, std::uint32_t* output) {
    const std::uint32_t y = program.yValues[static_cast<std::size_t>(rowIndex)];
    const auto rowValue = [&](std::uint32_t slot) {
        return slot == kRowInput ? y : program.rowSlots[std::size_t{slot} * program.rows + rowIndex];
    };
    for (const Step& step : program.pixelSteps) {
        Lanes a = step.a;
        Lanes b = step.b;
        if (step.aRowValue != kNoRowValue) a.scalar = rowValue(step.aRowValue);
        if (step.bRowValue != kNoRowValue) b.scalar = rowValue(step.bRowValue);
        step.kernel(step, step.out != nullptr ? step.out : output, a, b, program.columns);
    }
}

}  // namespace tape
