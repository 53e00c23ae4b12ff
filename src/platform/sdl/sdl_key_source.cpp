#include "platform/sdl/sdl_key_source.h"

// Taking the window's events asks the X server each time. A drawing polls every few rows, hundreds
// of times for a grid, so a poll without waiting asks at most once a millisecond; that keeps the
// drawing short, and with it the time in which a key meant to stop A is taken by a picture instead.
std::optional<Key> SdlKeySource::nextKey(int timeoutMs) {
    const std::int64_t now = clock.milliseconds();
    const bool askedJustNow = timeoutMs <= 0 && now - lastAskedMs < kPollIntervalMs;
    if (!closed && keys.empty() && !askedJustNow) {
        window.collectInput(keys, closed, timeoutMs);
        lastAskedMs = now;
    }
    if (closed || keys.empty()) return std::nullopt;
    const Key key = keys.front();
    keys.pop_front();
    return key;
}
