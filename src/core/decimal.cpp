#include "core/decimal.h"

#include <charconv>

void appendDecimal(std::string& out, long long number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}
