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

// Whether value lies below 2^24 in magnitude, as 1 or 0: then single precision holds it exactly.
inline std::uint32_t fitsSingle(std::uint32_t value) {
    return static_cast<std::uint32_t>(value + 0x00FFFFFFu <= 0x01FFFFFEu);
}

// divide for operands that both pass fitsSingle, in single precision, which is several times faster.
// It is exact. Both operands are exact as floats (24-bit significand). Let b != 0. If b divides a,
// a / b is an integer below 2^24 in magnitude and the division returns it exactly. Otherwise
// a = n * b + r with 0 < |r| < |b|, so a / b lies strictly between two neighbouring integers and at
// least 1 / |b| from either. The division rounds to nearest, an error of at most half the spacing of
// floats at the quotient, which is at most 2^-24 * |a / b| < 1 / |b| because |a| < 2^24. The rounded
// quotient therefore lies strictly between the same two integers, and truncating it gives the
// truncated true quotient. A zero divisor is replaced by 1 and its result masked to 0; -1 needs no
// care, since the negation of a dividend below 2^24 cannot overflow. The callers divide whole
// blocks and keep the results only where every operand fits, so the quotient is first bounded to
// +-2^24, which changes no quotient of operands that fit and keeps the conversion to int defined for
// the others.
inline std::uint32_t divideSingle(std::uint32_t dividend, std::uint32_t divisor) {
    constexpr float kBound = 16777216.0f;
    const std::uint32_t zero = 0u - static_cast<std::uint32_t>(divisor == 0u);
    const auto safeDivisor = static_cast<std::int32_t>(divisor | (zero & 1u));
    const float quotient = static_cast<float>(static_cast<std::int32_t>(dividend)) / static_cast<float>(safeDivisor);
    const float bounded = quotient < -kBound ? -kBound : (quotient > kBound ? kBound : quotient);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(bounded)) & ~zero;
}

// Division by a constant d with 2 <= |d| <= 2147483647 as a multiplication by a magic number, a
// shift and corrections (signed division by invariant integers): exact and truncating like
// divide, and several times cheaper than a division in double precision.
struct Magic {
    std::int32_t multiplier;
    std::int32_t shift;
    std::uint32_t addDividend;       // All ones when the dividend is added after the multiplication.
    std::uint32_t subtractDividend;  // All ones when it is subtracted.
};

inline Magic magicFor(std::int32_t divisor) {
    const std::uint32_t two31 = 0x80000000u;
    const std::uint32_t ad =
        divisor < 0 ? 0u - static_cast<std::uint32_t>(divisor) : static_cast<std::uint32_t>(divisor);
    const std::uint32_t t = two31 + (static_cast<std::uint32_t>(divisor) >> 31);
    const std::uint32_t anc = t - 1 - t % ad;
    std::int32_t p = 31;
    std::uint32_t q1 = two31 / anc, r1 = two31 - q1 * anc;
    std::uint32_t q2 = two31 / ad, r2 = two31 - q2 * ad;
    std::uint32_t delta = 0;
    do {
        ++p;
        q1 *= 2;
        r1 *= 2;
        if (r1 >= anc) {
            ++q1;
            r1 -= anc;
        }
        q2 *= 2;
        r2 *= 2;
        if (r2 >= ad) {
            ++q2;
            r2 -= ad;
        }
        delta = ad - r2;
    } while (q1 < delta || (q1 == delta && r1 == 0));
    std::uint32_t multiplier = q2 + 1;
    if (divisor < 0) multiplier = 0u - multiplier;
    const auto m = static_cast<std::int32_t>(multiplier);
    return {m, p - 32, (divisor > 0 && m < 0) ? ~0u : 0u, (divisor < 0 && m > 0) ? ~0u : 0u};
}

inline std::uint32_t divideByMagic(std::uint32_t dividend, const Magic& magic) {
    const std::int64_t product = std::int64_t{static_cast<std::int32_t>(dividend)} * magic.multiplier;
    std::uint32_t q = static_cast<std::uint32_t>(static_cast<std::int32_t>(product >> 32));
    q = q + (dividend & magic.addDividend) - (dividend & magic.subtractDividend);
    q = static_cast<std::uint32_t>(static_cast<std::int32_t>(q) >> magic.shift);
    return q + (q >> 31);
}

inline std::uint32_t absolute(std::uint32_t value) {
    const std::uint32_t sign = 0u - (value >> 31);
    return (value ^ sign) - sign;
}

}  // namespace lanes
