#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_source.h"
#include "platform/scripted/scripted_clock.h"

// Keys that arrive at given times of a scripted clock. A poll (a call that does not wait) finds
// the clock pollMs on, the time the program takes between two polls (a few rows of a drawing);
// a wait moves the clock on to the next key's arrival, or by its timeout if none arrives in it.
// Keys arrive in the order they were added. Once every key has been taken the input ends: at
// once after endWhenUsedUp(), as piped input ends; else at the first wait that no key can end,
// since nobody would ever type one, unless endAt() set a time for the end. It keeps the timeout of
// every call, unless told not to (a long run would keep millions).
class ScriptedKeySource final : public KeySource {
public:
    static constexpr int kPollMs = 1;

    explicit ScriptedKeySource(ScriptedClock& time, int pollMs = kPollMs) : clock(time), pollCostMs(pollMs) {}

    // The key arrives inMs from the clock's present reading, and not before the key added before it;
    // input that had ended at a wait goes on.
    void add(Key key, std::int64_t inMs = 0);
    // Each character a key of its own, all arriving inMs from now.
    void type(std::string_view characters, std::int64_t inMs = 0);
    void endWhenUsedUp() { endsWhenUsedUp = true; }
    // The input ends inMs from now, once every key has been taken; waits run up to it.
    void endAt(std::int64_t inMs) { endMs = clock.nowMs + inMs; }
    void setInteractive(bool typed) { typing = typed; }
    void keepTimeouts(bool keep) { keepsTimeouts = keep; }

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override;
    bool interactive() const override { return typing; }

    std::size_t keysLeft() const { return keyCount; }
    long polls() const { return pollCount; }
    std::vector<int> timeouts;

private:
    // A run of the same key arriving at the same time, kept as one entry: a typed line of a
    // hundred thousand characters is a few entries.
    struct Arrival {
        Key key;
        std::int64_t atMs;
        std::size_t count;
    };

    ScriptedClock& clock;
    int pollCostMs;
    std::deque<Arrival> keys;
    std::size_t keyCount = 0;
    long pollCount = 0;
    bool endsWhenUsedUp = false;
    bool endedAtAWait = false;
    bool typing = false;
    bool keepsTimeouts = true;
    std::optional<std::int64_t> endMs;
};
