#pragma once

#include "platform/clock.h"

// A clock that reads whatever the test sets, and that the scripted key source moves on as the
// program polls and waits.
class ScriptedClock final : public Clock {
public:
    std::int32_t hundredths() override { return static_cast<std::int32_t>(nowMs / 10); }
    std::int64_t milliseconds() override { return nowMs; }
    void setHundredths(std::int32_t reading) { nowMs = std::int64_t{reading} * 10; }

    std::int64_t nowMs = 0;
};
