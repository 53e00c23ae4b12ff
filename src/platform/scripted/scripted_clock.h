#pragma once

#include "platform/clock.h"

// A clock that reads whatever the test sets.
class ScriptedClock final : public Clock {
public:
    std::int64_t milliseconds() override { return nowMs; }
    std::int64_t nowMs = 0;
};
