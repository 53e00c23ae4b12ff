#pragma once

#include <cstdint>
#include <deque>

#include "platform/key_source.h"
#include "platform/monotonic_clock.h"
#include "platform/sdl/sdl_window.h"

// Keys from the window: typed keys, and a clicked grid cell's digit. Closing the window ends the
// input, and keys that had not been read by then are dropped.
class SdlKeySource final : public KeySource {
public:
    explicit SdlKeySource(SdlWindow& keysFrom) : window(keysFrom) {}

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return closed; }
    bool interactive() const override { return true; }

private:
    static constexpr std::int64_t kPollIntervalMs = 1;

    SdlWindow& window;
    MonotonicClock clock;
    std::int64_t lastAskedMs = -kPollIntervalMs;
    std::deque<Key> keys;
    bool closed = false;
};
