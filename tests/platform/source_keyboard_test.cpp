#include "platform/source_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/monotonic_clock.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/recording_display.h"
#include "platform/scripted/scripted_key_source.h"

namespace {
constexpr int kNothing = ScriptedKeySource::kNothing;
constexpr int kSlice = SourceKeyboard::kWaitSliceMs;
}  // namespace

TEST(SourceKeyboard, KeysWaitingAndPresents) {
    enum Call { wait, poll };
    struct Case {
        const char* label;
        std::vector<int> steps;
        bool ends;
        Call call;
        int result;  // The key read, or whether one is waiting.
        const char* presents;
        std::vector<int> timeouts;
    };
    const Case cases[] = {
        {"a key at once", {'x'}, false, wait, 'x', "Up", {kSlice}},
        {"slices without a key", {kNothing, kNothing, 'x'}, false, wait, 'x', "Uppp", {kSlice, kSlice, kSlice}},
        {"end of input reads as q", {}, true, wait, 'q', "U", {}},
        {"input ends during the wait", {kNothing}, true, wait, 'q', "Up", {kSlice}},
        {"a poll without a key", {kNothing}, false, poll, false, "p", {0}},
        {"a poll with a key", {'x'}, false, poll, true, "p", {0}},
        {"at the end of input a key is always waiting", {}, true, poll, true, "p", {}},
    };
    for (const Case& c : cases) {
        ScriptedKeySource source;
        source.script(c.steps, c.ends);
        RecordingDisplay display;
        RecordingConsole echo;
        MonotonicClock clock;
        SourceKeyboard keyboard(source, display, echo, clock);
        const int result = c.call == wait ? keyboard.waitKey() : keyboard.keyWaiting();
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(display.calls, c.presents) << c.label;
        EXPECT_EQ(source.timeouts, c.timeouts) << c.label;
    }
}

TEST(SourceKeyboard, APolledKeyIsTheNextKeyRead) {
    ScriptedKeySource source;
    source.script({'x', 'y'}, true);
    RecordingDisplay display;
    RecordingConsole echo;
    MonotonicClock clock;
    SourceKeyboard keyboard(source, display, echo, clock);
    EXPECT_TRUE(keyboard.keyWaiting());
    EXPECT_TRUE(keyboard.keyWaiting()) << "a poll takes nothing";
    EXPECT_EQ(keyboard.waitKey(), 'x');
    EXPECT_EQ(keyboard.waitKey(), 'y');
    EXPECT_EQ(keyboard.waitKey(), 'q');
    EXPECT_EQ(source.timeouts, (std::vector<int>{0, kSlice}));
}

TEST(SourceKeyboard, TypedLinesAreEditedOnlyWhereSomeoneTypes) {
    struct Case {
        const char* label;
        bool interactive;
        std::vector<int> steps;
        std::string firstWord, secondWord, echoed;
    };
    const Case cases[] = {
        {"typed: edited and echoed", true, {'a', 'b', 8, 'c', ' ', 'd', 13}, "ac", "d", "ab\b \bc d\n"},
        {"piped: as it is, no echo", false, {'a', 'b', 8, 'c', ' ', 'd', '\n'}, "ab\bc", "d", ""},
        {"piped: the last line needs no line end", false, {'e', 'n', 'd'}, "end", "", ""},
    };
    for (const Case& c : cases) {
        ScriptedKeySource source;
        source.script(c.steps, true);
        source.setInteractive(c.interactive);
        RecordingDisplay display;
        RecordingConsole echo;
        MonotonicClock clock;
        SourceKeyboard keyboard(source, display, echo, clock);
        EXPECT_EQ(keyboard.readWord(255), c.firstWord) << c.label;
        EXPECT_EQ(keyboard.readWord(255), c.secondWord) << c.label;
        EXPECT_EQ(echo.recorded, c.echoed) << c.label;
        EXPECT_EQ(display.calls.front(), 'U') << c.label << ": the prompt is shown before the wait";
    }
}

TEST(SourceKeyboard, TheDwellShowsThePictureAndWaitsForAKey) {
    constexpr int kDwell = 30;
    struct Case {
        const char* label;
        int dwellMs;
        std::vector<int> steps;
        bool ends;
        bool waiting;
        const char* presents;
    };
    const Case cases[] = {
        {"no dwell: a plain poll", 0, {kNothing}, false, false, "p"},
        {"a key during the dwell ends it at once", kDwell, {kNothing, 'x'}, false, true, "U"},
        {"a key already there", kDwell, {'x'}, false, true, "U"},
        {"the end of input", kDwell, {}, true, true, "U"},
        {"no key: the whole dwell", kDwell, {}, false, false, "U"},
    };
    for (const Case& c : cases) {
        ScriptedKeySource source;
        source.script(c.steps, c.ends);
        RecordingDisplay display;
        RecordingConsole echo;
        MonotonicClock clock;
        SourceKeyboard keyboard(source, display, echo, clock, c.dwellMs);
        const std::int64_t start = clock.milliseconds();
        EXPECT_EQ(keyboard.keyWaitingAfterDwell(), c.waiting) << c.label;
        EXPECT_EQ(display.calls, c.presents) << c.label;
        for (const int timeout : source.timeouts) EXPECT_LE(timeout, c.dwellMs) << c.label;
        if (c.dwellMs > 0 && !c.waiting) {
            EXPECT_GE(clock.milliseconds() - start, c.dwellMs) << c.label;
        }
        if (c.waiting && !c.ends) {
            EXPECT_EQ(keyboard.waitKey(), 'x') << c.label << ": the key is kept for A";
        }
    }
}
