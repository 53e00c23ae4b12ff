#include "core/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(AppendDecimal, AppendsAfterWhatIsThere) {
    const struct {
        long long number;
        const char* expected;
    } cases[] = {
        {0, "=0"},
        {7, "=7"},
        {-1, "=-1"},
        {1234567, "=1234567"},
        {std::numeric_limits<std::int32_t>::min(), "=-2147483648"},
        {std::numeric_limits<long long>::max(), "=9223372036854775807"},
        {std::numeric_limits<long long>::min(), "=-9223372036854775808"},
    };
    for (const auto& c : cases) {
        std::string out = "=";
        appendDecimal(out, c.number);
        EXPECT_EQ(out, c.expected) << c.number;
    }
}
