#pragma once

#include <cstdint>

// Signed 32-bit arithmetic that wraps by definition: computed in uint32_t and converted back.
namespace wrapping {

inline std::int32_t add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t subtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t multiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t negate(std::int32_t a) { return subtract(0, a); }
inline std::int32_t absolute(std::int32_t a) { return a < 0 ? negate(a) : a; }

// Truncates toward zero; a zero divisor gives 0 and -2147483648 / -1 gives -2147483648.
inline std::int32_t divide(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) return 0;
    if (divisor == -1) return negate(dividend);
    return dividend / divisor;
}

}  // namespace wrapping
