#pragma once

#include <climits>
#include <cstdint>

#include "picture/lane_kernels.h"

// The helpers that generated fused kernels call; the arithmetic is that of the tapes.

// Kernels are built for AVX2 and the baseline, the better chosen at start, unless their file is built
// for the machine's own instruction set (-march=native) as a whole.
#if defined(ZORVANE_FUSED_FOR_THIS_MACHINE)
#define ZORVANE_FUSED
#elif defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ZORVANE_FUSED __attribute__((target_clones("avx2", "default")))
#else
#define ZORVANE_FUSED
#endif

namespace fused {

// Lanes of a row are computed a block at a time, first with division in single precision; a block
// in which an operand of a division did not fit it is computed again in double precision. Built for
// this machine's widest vectors, blocks of 128 lanes (as the tape's divisions take) were measured
// 4 to 10 % faster than blocks of 64, and about as fast as blocks of 256.
#if defined(ZORVANE_FUSED_FOR_THIS_MACHINE)
inline constexpr std::int32_t kBlock = 128;
#else
inline constexpr std::int32_t kBlock = 64;
#endif

inline std::uint32_t divideSingle(std::uint32_t a, std::uint32_t b, std::uint32_t& fits) {
    fits &= lanes::fitsSingle(a) & lanes::fitsSingle(b);
    return lanes::divideSingle(a, b);
}

// A divisor that is the same across the row, taken apart once per row for the blocks that single
// precision cannot divide: an ordinary one (not 0, 1, -1 or -2147483648) divides through its magic
// number; the others are chosen with masks.
struct Uniform {
    lanes::Magic magic;
    bool ordinary;
    std::uint32_t one, minusOne, minimum;
};

inline Uniform uniform(std::uint32_t divisor) {
    const auto d = static_cast<std::int32_t>(divisor);
    const bool ordinary = d != 0 && d != 1 && d != -1 && d != INT_MIN;
    return {lanes::magicFor(ordinary ? d : 2), ordinary, d == 1 ? ~0u : 0u, d == -1 ? ~0u : 0u,
            d == INT_MIN ? ~0u : 0u};
}

inline std::uint32_t divideAny(std::uint32_t a, const Uniform& u) {
    const std::uint32_t ordinary = u.ordinary ? ~0u : 0u;
    return (lanes::divideByMagic(a, u.magic) & ordinary) | (a & u.one) | ((0u - a) & u.minusOne) |
           (static_cast<std::uint32_t>(a == 0x80000000u) & u.minimum);
}

}  // namespace fused
