#pragma once

#include "platform/clock.h"

// A clock that reads whatever the test sets.
class ScriptedClock final : public Clock {
public:
    std::int32_t hundredths() override { return reading; }
    std::int32_t reading = 0;
};
