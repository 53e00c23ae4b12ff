#pragma once

#include <cstdint>

// The monotonic time since the program started.
class Clock {
public:
    virtual ~Clock();
    virtual std::int64_t milliseconds() = 0;
    // Hundredths of a second, as the program's seed and the reseed read it.
    std::int32_t hundredths() { return static_cast<std::int32_t>(milliseconds() / 10); }
};
