#pragma once

#include <cstdint>

// The arithmetic of expression nodes over arrays of lanes, in uint32_t so that wrapping is defined,
// written without branches so that the compiler vectorises the loops.
namespace lanes {

// Truncating division with the node rules: a zero divisor gives 0 and -2147483648 / -1 gives
// -2147483648. The quotient goes through double precision, which is exact for 32-bit operands; the
// divisors 0 and -1 are replaced by 1 and their results chosen with masks.
inline std::uint32_t divide(std::uint32_t dividend, std::uint32_t divisor) {
    const std::uint32_t zero = 0u - static_cast<std::uint32_t>(divisor == 0u);
    const std::uint32_t minusOne = 0u - static_cast<std::uint32_t>(divisor == 0xFFFFFFFFu);
    const std::uint32_t special = zero | minusOne;
    const auto safeDivisor = static_cast<std::int32_t>((divisor & ~special) | (special & 1u));
    const double quotient = static_cast<double>(static_cast<std::int32_t>(dividend)) / static_cast<double>(safeDivisor);
    const auto truncated = static_cast<std::uint32_t>(static_cast<std::int32_t>(quotient));
    return (truncated & ~special) | ((0u - dividend) & minusOne);
}

inline std::uint32_t absolute(std::uint32_t value) {
    const std::uint32_t sign = 0u - (value >> 31);
    return (value ^ sign) - sign;
}

}  // namespace lanes
