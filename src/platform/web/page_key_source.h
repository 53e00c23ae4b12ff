#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/emulated_adapter.h"
#include "platform/key_source.h"

// Keys from the page: the script hands over each keydown and each click on the canvas (see
// zorvanePageKey and zorvanePageClick), already turned into keys here. Waiting gives the
// browser its turn, so that the page stays alive while the program's loop goes on as it is.
class PageKeySource final : public KeySource {
public:
    // About one frame of a display that presents 30 times a second, as the other displays do.
    static constexpr double kFrameMs = 1000.0 / 30;
    // A drawing's polls come many to a frame and each read of the browser's clock costs about a
    // microsecond, so a poll looks at the clock only once in this many.
    static constexpr int kPollsPerClockRead = 8;

    // Clicks select a grid cell while the adapter is in graphics mode.
    explicit PageKeySource(const EmulatedAdapter& adapter);
    ~PageKeySource() override;

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return false; }
    bool interactive() const override { return true; }

    // The keys of a key press or a click, taken from the page; the number of keys taken.
    int keyPressed(const char* code, const char* key, int modifiers);
    int clicked(int x, int y);

private:
    void arrive(const std::vector<Key>& keys);
    void showWaiting(bool isWaiting);
    bool frameTimeUp();

    const EmulatedAdapter& adapter;
    std::deque<Key> arrived;
    double lastYieldMs = 0;
    int pollsSinceClockRead = 0;
    bool shownWaiting = false;
};
