#pragma once

#include <chrono>

#include "platform/clock.h"

class MonotonicClock final : public Clock {
public:
    std::int32_t hundredths() override { return static_cast<std::int32_t>(milliseconds() / 10); }
    std::int64_t milliseconds() override {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
