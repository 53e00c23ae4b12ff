#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock();
    // Hundredths of a second since the program started.
    virtual std::int32_t hundredths() = 0;
    // Milliseconds since the program started, on the same clock: what waits are measured with.
    virtual std::int64_t milliseconds() = 0;
};
