#pragma once

#include "platform/clock.h"

// The page's monotonic clock (performance.now()), counted from the program's start.
class PageClock final : public Clock {
public:
    PageClock();
    std::int32_t hundredths() override;
    std::int64_t milliseconds() override;

private:
    double startMs;
};
