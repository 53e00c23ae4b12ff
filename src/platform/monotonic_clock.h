#pragma once

#include <chrono>

#include "platform/clock.h"

class MonotonicClock final : public Clock {
public:
    std::int32_t hundredths() override {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
