// Runs the tapes of a compiled tree. Each instruction becomes a step: a kernel chosen once for its
// operation and the shape of its operands, a loop over lanes that the compiler vectorises, taken from
// the kernels of the instruction set in use.

#include "picture/private/kernel_set.h"
#include "picture/private/lane_loops.h"

namespace tape {
namespace {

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
    step.kernel = kernelsInUse().single(instruction.operation, step.operands[0].lanes != nullptr,
                                        step.operands[1].lanes != nullptr);
    return step;
}

// Every operation but division is cheap: a few instructions a lane. Negation and absolute value
// join the instruction next to them, so that they cost no pass over the row of their own (a - -b
// becomes a + b in the kernel, and an absolute value is taken as its operand is stored).
bool cheap(Operation operation) { return operation != Operation::divide; }

bool sameSlot(const Operand& operand, std::uint32_t slot) {
    return operand.source == Source::slot && operand.value == slot;
}

// The step of first and second together, when second is the one reader of first's result (each
// value of a tape is read once) and both are cheap; else no kernel. A unary second reads first's
// result on its left; its right operand is a constant.
Step pairStepFor(const Instruction& first, const Instruction& second, const Places& places) {
    Step step{};
    const bool onLeft = sameSlot(second.left, first.destination);
    const bool onRight = sameSlot(second.right, first.destination);
    if (!cheap(first.operation) || !cheap(second.operation) || onLeft == onRight) return step;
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
    step.kernel = kernelsInUse().pair(first.operation, swap ? bLanes : aLanes, swap ? aLanes : bLanes, second.operation,
                                      step.operands[2].lanes != nullptr, onLeft);
    return step;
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
    if (cheap(first.operation) && second.operation == Operation::divide) {
        const bool cLanes = step.operands[2].lanes != nullptr;
        if (onLeft && !cLanes) return step;
        const bool aLanes = one.operands[0].lanes != nullptr;
        const int a = !aLanes && commutative(first.operation) ? 1 : 0;
        step.operands[0] = one.operands[a];
        step.rowValues[0] = one.rowValues[a];
        step.operands[1] = one.operands[1 - a];
        step.rowValues[1] = one.rowValues[1 - a];
        step.kernel = kernelsInUse().thenDivide(first.operation, step.operands[0].lanes != nullptr,
                                                step.operands[1].lanes != nullptr, cLanes, onLeft);
    } else if (first.operation == Operation::divide && cheap(second.operation) && one.operands[1].lanes != nullptr) {
        step.operands[0] = one.operands[0];
        step.rowValues[0] = one.rowValues[0];
        step.operands[1] = one.operands[1];
        step.rowValues[1] = one.rowValues[1];
        step.kernel = kernelsInUse().divideThen(step.operands[0].lanes != nullptr, second.operation,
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
