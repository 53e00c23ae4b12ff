#pragma once

#include <cstdint>

class Clock {
public:
    virtual ~Clock();
    // Hundredths of a second since the program started.
    virtual std::int32_t hundredths() = 0;
};
