#include "platform/present_gate.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted_clock.h"

TEST(PresentGate, PresentsWhenAskedAndOnlyWhatChanged) {
    constexpr std::int64_t kInterval = PresentGate::kIntervalMs;
    const ShownState picture{true, 1, 1}, drawnOn{true, 2, 1}, newStatus{true, 2, 2}, text{false, 2, 2};
    struct Step {
        const char* label;
        std::int64_t atMs;
        PresentGate::Request request;
        bool due;
    };
    // One display's presents in order, each after the one before.
    const std::vector<Step> steps = {
        {"the first picture, before a wait", 0, {true, false, false, picture}, true},
        {"the same again, before a wait", 1, {true, false, false, picture}, false},
        {"drawn on, within the interval", 10, {false, false, false, drawnOn}, false},
        {"drawn on, just before the interval is up", kInterval - 1, {false, false, false, drawnOn}, false},
        {"drawn on, once the interval is up", kInterval, {false, false, false, drawnOn}, true},
        {"a new status line, within the interval", kInterval + 5, {false, false, false, newStatus}, false},
        {"the same, before a wait", kInterval + 6, {true, false, false, newStatus}, true},
        {"nothing new after the interval", 3 * kInterval, {false, false, false, newStatus}, false},
        {"a resize within the interval, nothing new", 3 * kInterval + 1, {false, true, false, newStatus}, true},
        {"text mode, after the interval", 5 * kInterval, {false, false, false, text}, true},
        {"graphics again while the terminal is busy", 7 * kInterval, {false, false, true, drawnOn}, false},
        {"still busy, long after", 100 * kInterval, {false, false, true, drawnOn}, false},
        {"busy, but before a wait", 100 * kInterval + 1, {true, false, true, drawnOn}, true},
        {"busy, after a resize", 100 * kInterval + 2, {false, true, true, drawnOn}, true},
        {"taken, the interval up, nothing new", 102 * kInterval, {false, false, false, drawnOn}, false},
    };
    ScriptedClock clock;
    PresentGate gate(clock);
    for (const Step& step : steps) {
        clock.nowMs = step.atMs;
        EXPECT_EQ(gate.due(step.request), step.due) << step.label;
        if (step.due) {
            EXPECT_EQ(gate.presented(), step.request.shown) << step.label;
        }
    }
}

TEST(PresentGate, AForgottenScreenIsPresentedWhateverItShows) {
    ScriptedClock clock;
    PresentGate gate(clock);
    const ShownState shown{true, 4, 9};
    EXPECT_TRUE(gate.due({true, false, false, shown}));
    gate.forget();
    EXPECT_NE(gate.presented().content, shown.content) << "every part counts as changed";
    EXPECT_NE(gate.presented().status, shown.status);
    EXPECT_TRUE(gate.due({true, false, false, shown})) << "the same picture goes again";
    clock.nowMs = 10;
    gate.forget();
    EXPECT_FALSE(gate.due({false, false, false, shown})) << "though not sooner than the interval allows";
    clock.nowMs = 10 + PresentGate::kIntervalMs;
    EXPECT_TRUE(gate.due({false, false, false, shown}));
}

TEST(PresentGate, WaitsLongerAfterACostlyPresent) {
    ScriptedClock clock;
    PresentGate gate(clock);
    const ShownState first{true, 1, 1}, second{true, 2, 1}, third{true, 3, 1}, fourth{true, 4, 1};
    ASSERT_TRUE(gate.due({true, false, false, first}));
    constexpr std::int64_t kCostMs = 100;
    gate.took(kCostMs);
    clock.nowMs = PresentGate::kIntervalMs;
    EXPECT_FALSE(gate.due({false, false, false, second})) << "the usual interval is not enough after a dear frame";
    clock.nowMs = PresentGate::kCostFactor * kCostMs - 1;
    EXPECT_FALSE(gate.due({false, false, false, second}));
    EXPECT_TRUE(gate.due({true, false, false, second})) << "a wait for a key is never held back";
    gate.took(0);
    clock.nowMs += PresentGate::kIntervalMs;
    EXPECT_TRUE(gate.due({false, false, false, third})) << "a cheap frame brings the usual interval back";
    gate.took(kCostMs);
    clock.nowMs += 1;
    EXPECT_TRUE(gate.due({false, true, false, fourth})) << "nor is a resize";
}
