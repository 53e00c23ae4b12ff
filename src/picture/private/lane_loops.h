#pragma once

// What every kernel of the tape runner is made of: one lane's value of an operation, an operand's
// lane, and how a kernel is built. Included by the runner and by the files of kernels.

#include <cstdint>

#include "picture/lane_kernels.h"
#include "picture/private/tape.h"

// The files of kernels are made once for each instruction set (src/picture/CMakeLists.txt), each with
// its ZORVANE_KERNEL_LEVEL: 3 for AVX-512 (in 512-bit vectors), 2 for AVX2, 1 for the x86-64
// baseline (SSE2) and 0 elsewhere. Only the kernels carry the target; the rest of each file, and
// what it shares with other files, is built for the baseline, so no instruction that the machine
// lacks can reach the program through a shared inline function.
#ifndef ZORVANE_KERNEL_LEVEL
#define ZORVANE_KERNEL_LEVEL 0  // Outside the files of kernels.
#endif
#if ZORVANE_KERNEL_LEVEL == 3 && defined(__clang__)
#define ZORVANE_KERNEL __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq"), min_vector_width(512)))
#elif ZORVANE_KERNEL_LEVEL == 3
#define ZORVANE_KERNEL __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=512")))
#elif ZORVANE_KERNEL_LEVEL == 2
#define ZORVANE_KERNEL __attribute__((target("avx2")))
#else
#define ZORVANE_KERNEL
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
