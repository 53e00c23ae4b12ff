#pragma once

#include <string>

#include "platform/display.h"

// A display that keeps the calls made on it, one letter each: 'U' an urgent present, 'p' any other
// present, 'm' a mode set, 'c' a close.
class RecordingDisplay final : public Display {
public:
    void modeSet(std::int32_t) override { calls += 'm'; }
    void present(bool urgent) override { calls += urgent ? 'U' : 'p'; }
    void close() override { calls += 'c'; }

    std::string calls;
};
