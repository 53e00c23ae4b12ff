#pragma once

#include <cstdint>

#include "platform/clock.h"

// What a display shows, as counters that change whenever it does: the picture or text screen, the
// status line, and which of the two modes.
struct ShownState {
    bool graphics = false;
    std::uint64_t content = 0;  // The picture in graphics mode, the text screen in text mode.
    std::uint64_t status = 0;
    bool operator==(const ShownState&) const = default;
};

// When a display presents: at once before the program waits for a key (urgent) and after a
// resize, otherwise at most once an interval and not while the terminal is still taking the last
// frame; in every case only when what it shows changed since the last present (a resize counts as
// a change). The interval grows with what the last present cost, so that a display whose frames are
// dear to make (a huge terminal) spends at most a share of the drawing's time on them. The displays
// all ask it, so they agree.
class PresentGate {
public:
    static constexpr std::int64_t kIntervalMs = 33;  // About 30 presents a second while drawing.
    // While drawing, a present waits at least this many times what the last one cost.
    static constexpr std::int64_t kCostFactor = 4;

    explicit PresentGate(Clock& time) : clock(time) {}

    struct Request {
        bool urgent = false;
        bool resized = false;
        bool busy = false;  // The last frame is still on its way to the user.
        ShownState shown;
    };
    // True when the display is to present now; the present then counts as made.
    bool due(const Request& request);
    // What the last present showed.
    const ShownState& presented() const { return last; }
    // The screen was cleared or replaced: the next present goes whatever it shows, and the display
    // finds every part of what it shows changed.
    void forget() { last = kNothing; }
    // The present that due() allowed last took costMs to make and send.
    void took(std::int64_t costMs) { lastCostMs = costMs; }

private:
    static constexpr ShownState kNothing{false, ~std::uint64_t{0}, ~std::uint64_t{0}};  // No counter gets there.

    Clock& clock;
    ShownState last = kNothing;
    std::int64_t lastMs = -kIntervalMs;
    std::int64_t lastCostMs = 0;
};
