#pragma once

// What every kernel of the tape runner is made of: one lane's value of an operation, an operand's
// lane, and how a kernel is built. Included by the runner and by the files of pair kernels.

#include <cstdint>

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

template <bool isLanes>
ZORVANE_INLINE std::uint32_t lane(const Lanes& operand, std::int32_t i) {
    return isLanes ? operand.lanes[i] : operand.scalar;
}

// Lanes are divided a block at a time, first in single precision while gathering whether every
// operand fitted it; a block where one did not is divided again in double precision. Large values
// come in patches, so few blocks are divided twice. The compiler never gives a division the slot
// of one of its operands, so they are still there the second time.
constexpr std::int32_t kDivisionBlock = 128;

constexpr bool commutative(Operation operation) { return operation != Operation::subtract; }

}  // namespace
}  // namespace tape
