#include "platform/source_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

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
        SourceKeyboard keyboard(source, display, echo);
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
    SourceKeyboard keyboard(source, display, echo);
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
        SourceKeyboard keyboard(source, display, echo);
        EXPECT_EQ(keyboard.readWord(255), c.firstWord) << c.label;
        EXPECT_EQ(keyboard.readWord(255), c.secondWord) << c.label;
        EXPECT_EQ(echo.recorded, c.echoed) << c.label;
        EXPECT_EQ(display.calls.front(), 'U') << c.label << ": the prompt is shown before the wait";
    }
}
