// Runs the tapes of a compiled tree. Every loop here is over lanes and meant to be vectorised.

#include <algorithm>
#include <climits>

#include "picture/lane_kernels.h"
#include "picture/private/tape.h"

// Where the compiler can, the tape runners are built twice, for AVX2 and for the baseline, and the
// better one is chosen when the program starts.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZORVANE_MULTIVERSION __attribute__((target_clones("avx2", "default")))
#else
#define ZORVANE_MULTIVERSION
#endif
// The helpers below are inlined into each build of the runners, so each gets its own instructions.
#define ZORVANE_INLINE inline __attribute__((always_inline))

namespace tape {
namespace {

// An operand as a running tape sees it: a row of lanes, or one value for every lane.
struct Resolved {
    const std::uint32_t* lanes;
    std::uint32_t scalar;
    Resolved from(std::int32_t start) const { return {lanes != nullptr ? lanes + start : nullptr, scalar}; }
};

ZORVANE_INLINE std::uint32_t negateLane(std::uint32_t a, std::uint32_t) { return 0u - a; }

template <typename Use>
ZORVANE_INLINE void withLaneFunction(Operation operation, Use&& use) {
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

template <typename Function>
ZORVANE_INLINE void applyLanes(Function f, std::uint32_t* out, Resolved a, Resolved b, std::int32_t count) {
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

// Lanes are divided a block at a time, first in single precision while gathering whether every
// operand fitted it; a block where one did not is divided again in double precision. Large values
// come in patches, so few blocks are divided twice. The compiler never gives a division the slot
// of one of its operands, so they are still there the second time.
constexpr std::int32_t kDivisionBlock = 64;

template <bool aLanes, bool bLanes>
ZORVANE_INLINE void divideDouble(std::uint32_t* out, Resolved a, Resolved b, std::int32_t start, std::int32_t end) {
    for (std::int32_t i = start; i < end; ++i) {
        out[i] = lanes::divide(aLanes ? a.lanes[i] : a.scalar, bLanes ? b.lanes[i] : b.scalar);
    }
}

template <bool aLanes, bool bLanes>
ZORVANE_INLINE void divideInBlocks(std::uint32_t* out, Resolved a, Resolved b, std::int32_t count) {
    const bool scalarsFit =
        (aLanes || lanes::fitsSingle(a.scalar) != 0) && (bLanes || lanes::fitsSingle(b.scalar) != 0);
    if (!scalarsFit) return divideDouble<aLanes, bLanes>(out, a, b, 0, count);
    for (std::int32_t start = 0; start < count; start += kDivisionBlock) {
        const std::int32_t end = std::min(start + kDivisionBlock, count);
        std::uint32_t fits = 1;
        for (std::int32_t i = start; i < end; ++i) {
            const std::uint32_t x = aLanes ? a.lanes[i] : a.scalar;
            const std::uint32_t y = bLanes ? b.lanes[i] : b.scalar;
            fits &= lanes::fitsSingle(x) & lanes::fitsSingle(y);
            out[i] = lanes::divideSingle(x, y);
        }
        if (fits == 0) divideDouble<aLanes, bLanes>(out, a, b, start, end);
    }
}

// A divisor that is the same for every lane (a constant, or the value of a Y-only subtree for the
// row) is taken apart once: 0 gives 0, 1 the dividend, -1 its negation, and any other but
// -2147483648 a multiplication by its magic number, cheaper still than single precision.
ZORVANE_INLINE void divideLanes(std::uint32_t* out, Resolved a, Resolved b, std::int32_t count) {
    const auto divisor = static_cast<std::int32_t>(b.scalar);
    if (b.lanes != nullptr && a.lanes != nullptr) return divideInBlocks<true, true>(out, a, b, count);
    if (b.lanes != nullptr) return divideInBlocks<false, true>(out, a, b, count);
    if (a.lanes == nullptr) return std::fill(out, out + count, lanes::divide(a.scalar, b.scalar));
    if (divisor == INT32_MIN) return divideInBlocks<true, false>(out, a, b, count);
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
ZORVANE_INLINE void runTape(const Tape& tape, std::uint32_t* slots, std::uint32_t* output, std::int32_t count,
                            const Resolve& resolve) {
    for (const Instruction& instruction : tape.instructions) {
        std::uint32_t* out = instruction.destination == kOutput
                                 ? output
                                 : slots + static_cast<std::size_t>(instruction.destination) * count;
        const Resolved a = resolve(instruction.left);
        const Resolved b = resolve(instruction.right);
        if (instruction.operation == Operation::divide) {
            divideLanes(out, a, b, count);
            continue;
        }
        withLaneFunction(instruction.operation, [&](auto f) { applyLanes(f, out, a, b, count); });
    }
}

}  // namespace

std::uint32_t applyScalar(Operation operation, std::uint32_t a, std::uint32_t b) {
    std::uint32_t result = 0;
    withLaneFunction(operation, [&](auto f) { result = f(a, b); });
    return result;
}

ZORVANE_MULTIVERSION
void runVectorTape(const Tape& tape, std::uint32_t* slots, std::int32_t count, const std::uint32_t* input) {
    const auto resolve = [&](const Operand& operand) -> Resolved {
        switch (operand.source) {
            case Source::input: return {input, 0};
            case Source::slot: return {slots + static_cast<std::size_t>(operand.value) * count, 0};
            case Source::constant:
            case Source::columnTable:
            case Source::rowTable: break;
        }
        return {nullptr, operand.value};
    };
    runTape(tape, slots, nullptr, count, resolve);
}

ZORVANE_MULTIVERSION
void runPixelTape(const Tape& tape, std::uint32_t* slots, const PixelRow& row, std::uint32_t* output) {
    const std::int32_t columns = row.columns;
    const auto resolve = [&](const Operand& operand) -> Resolved {
        switch (operand.source) {
            case Source::constant: return {nullptr, operand.value};
            case Source::input: return {row.xValues, 0};
            case Source::slot: return {slots + static_cast<std::size_t>(operand.value) * columns, 0};
            case Source::columnTable: return {row.columnSlots + static_cast<std::size_t>(operand.value) * columns, 0};
            case Source::rowTable:
                if (operand.value == kRowInput) return {nullptr, row.y};
                return {nullptr, row.rowSlots[static_cast<std::size_t>(operand.value) * row.rows + row.rowIndex]};
        }
        return {nullptr, 0};
    };
    runTape(tape, slots, output, columns, resolve);
}

}  // namespace tape
