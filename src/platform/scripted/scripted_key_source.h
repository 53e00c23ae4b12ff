#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/key_source.h"

// A key source that answers each call of nextCode with the next step of its script: a code, or
// nothing (no code came in time). Once the script is used up nothing comes, and the source has
// ended if endWhenUsedUp() was called. It keeps the timeout of every call.
class ScriptedKeySource final : public KeySource {
public:
    static constexpr int kNothing = -1;  // A step of script(): a wait in which no code came.

    // Adds the steps, codes or kNothing, and then ends the source if `ends`.
    void script(const std::vector<int>& codes, bool ends) {
        for (const int code : codes) {
            if (code == kNothing) {
                addNothing();
            } else {
                addCode(static_cast<std::uint8_t>(code));
            }
        }
        if (ends) endWhenUsedUp();
    }
    void addCode(std::uint8_t code) { steps.push_back(code); }
    void addNothing() { steps.push_back(std::nullopt); }
    void endWhenUsedUp() { endsWhenUsedUp = true; }
    void setInteractive(bool typed) { typing = typed; }

    std::optional<std::uint8_t> nextCode(int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        if (steps.empty()) return std::nullopt;
        const std::optional<std::uint8_t> step = steps.front();
        steps.pop_front();
        return step;
    }
    bool ended() const override { return endsWhenUsedUp && steps.empty(); }
    bool interactive() const override { return typing; }

    std::vector<int> timeouts;

private:
    std::deque<std::optional<std::uint8_t>> steps;
    bool endsWhenUsedUp = false;
    bool typing = false;
};
