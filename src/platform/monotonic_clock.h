#pragma once

#include <chrono>

#include "platform/clock.h"

// The system's monotonic clock, counted from the clock's creation.
class MonotonicClock final : public Clock {
public:
    std::int64_t milliseconds() override {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
