#include "platform/source_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/recording_console.h"
#include "platform/scripted/recording_display.h"
#include "platform/scripted/scripted_key_source.h"

namespace {
constexpr int kSlice = SourceKeyboard::kWaitSliceMs;

// A key and the time it arrives, in milliseconds from the start.
struct Arrival {
    Key key;
    int inMs;
};
Arrival typed(char c, int inMs = 0) { return {characterKey(static_cast<std::uint8_t>(c)), inMs}; }

// How the scripted input ends once its keys are taken.
enum class End { never, whenUsedUp, at50Ms };

// A keyboard over scripted keys, with the display and echo it reports to.
struct Rig {
    explicit Rig(const std::vector<Arrival>& arrivals, End end = End::whenUsedUp, int dwellMs = 0)
        : keyboard(source, display, echo, clock, dwellMs) {
        for (const Arrival& a : arrivals) source.add(a.key, a.inMs);
        if (end == End::whenUsedUp) source.endWhenUsedUp();
        if (end == End::at50Ms) source.endAt(50);
        if (end == End::never) source.endAt(1000 * 1000);
    }
    ScriptedClock clock;
    ScriptedKeySource source{clock};
    RecordingDisplay display;
    RecordingConsole echo;
    SourceKeyboard keyboard;
};
}  // namespace

TEST(SourceKeyboard, KeysWaitingAndPresents) {
    enum class Call { waitKey, keyWaiting };
    struct Case {
        const char* label;
        std::vector<Arrival> keys;
        End end;
        Call call;
        int result;  // The key read, or whether one is waiting.
        const char* presents;
        std::vector<int> timeouts;
    };
    const Case cases[] = {
        {"a key at once", {typed('x')}, End::never, Call::waitKey, 'x', "Up", {kSlice}},
        {"slices without a key", {typed('x', 250)}, End::never, Call::waitKey, 'x', "Uppp", {kSlice, kSlice, kSlice}},
        {"end of input reads as q", {}, End::whenUsedUp, Call::waitKey, 'q', "U", {}},
        {"input ends during the wait", {}, End::at50Ms, Call::waitKey, 'q', "Up", {kSlice}},
        {"a poll without a key", {typed('x', 10)}, End::never, Call::keyWaiting, false, "p", {0}},
        {"a poll with a key", {typed('x')}, End::never, Call::keyWaiting, true, "p", {0}},
        {"at the end of input a key is always waiting", {}, End::whenUsedUp, Call::keyWaiting, true, "p", {}},
    };
    for (const Case& c : cases) {
        Rig rig(c.keys, c.end);
        const int result = c.call == Call::waitKey ? rig.keyboard.waitKey() : rig.keyboard.keyWaiting();
        EXPECT_EQ(result, c.result) << c.label;
        EXPECT_EQ(rig.display.calls, c.presents) << c.label;
        EXPECT_EQ(rig.source.timeouts, c.timeouts) << c.label;
    }
}

TEST(SourceKeyboard, APolledKeyIsTheNextKeyRead) {
    Rig rig({typed('x'), typed('y')});
    EXPECT_TRUE(rig.keyboard.keyWaiting());
    EXPECT_TRUE(rig.keyboard.keyWaiting()) << "a poll takes nothing";
    EXPECT_EQ(rig.keyboard.waitKey(), 'x');
    EXPECT_EQ(rig.keyboard.waitKey(), 'y');
    EXPECT_EQ(rig.keyboard.waitKey(), 'q');
    EXPECT_EQ(rig.source.timeouts, (std::vector<int>{0, kSlice}));
}

// A named key is read as the PC reads it: 0, then its scan code, which waits as a key of its own
// (a poll finds it, and a drawing that takes the 0 leaves it for the next read).
TEST(SourceKeyboard, ANamedKeyIsReadAsZeroAndItsScanCode) {
    Rig rig({{pcKey(NamedKey::right, {true, true, false}), 0}, {Key{0, 0}, 0}, typed('z')});
    EXPECT_TRUE(rig.keyboard.keyWaiting());
    EXPECT_EQ(rig.keyboard.waitKey(), 0);
    EXPECT_TRUE(rig.keyboard.keyWaiting()) << "the scan code waits";
    EXPECT_EQ(rig.keyboard.waitKey(), 116) << "Ctrl wins over Shift";
    EXPECT_EQ(rig.keyboard.waitKey(), 0) << "the code 0 alone";
    EXPECT_EQ(rig.keyboard.waitKey(), 'z');
    EXPECT_EQ(rig.keyboard.waitKey(), 'q');
    EXPECT_EQ(rig.source.timeouts, (std::vector<int>{0, kSlice, kSlice})) << "each key is taken from the source once";
}

TEST(SourceKeyboard, TypedLinesAreEditedOnlyWhereSomeoneTypes) {
    const Arrival home{pcKey(NamedKey::home, {}), 0};
    struct Case {
        const char* label;
        bool interactive;
        std::vector<Arrival> keys;
        std::string firstWord, secondWord, echoed;
    };
    const Case cases[] = {
        {"typed: edited and echoed",
         true,
         {typed('a'), typed('b'), typed(8), typed('c'), home, typed(' '), typed('d'), typed(13)},
         "ac",
         "d",
         "ab\b \bc d\n"},
        {"piped: as it is, no echo",
         false,
         {typed('a'), typed('b'), typed(8), typed('c'), home, typed(' '), typed('d'), typed('\n')},
         std::string("ab\bc\0G", 6),
         "d",
         ""},
        {"piped: the last line needs no line end", false, {typed('e'), typed('n'), typed('d')}, "end", "", ""},
    };
    for (const Case& c : cases) {
        Rig rig(c.keys);
        rig.source.setInteractive(c.interactive);
        EXPECT_EQ(rig.keyboard.readWord(255), c.firstWord) << c.label;
        EXPECT_EQ(rig.keyboard.readWord(255), c.secondWord) << c.label;
        EXPECT_EQ(rig.echo.recorded, c.echoed) << c.label;
        EXPECT_EQ(rig.display.calls.front(), 'U') << c.label << ": the prompt is shown before the wait";
    }
}

TEST(SourceKeyboard, TheDwellShowsThePictureAndWaitsForAKey) {
    constexpr int kDwell = 30;
    struct Case {
        const char* label;
        int dwellMs;
        std::vector<Arrival> keys;
        End end;
        bool waiting;
        const char* presents;
        int elapsedMs;  // On the scripted clock.
    };
    const Case cases[] = {
        {"no dwell: a plain poll", 0, {typed('x', 10)}, End::never, false, "p", ScriptedKeySource::kPollMs},
        {"a key during the dwell ends it at once", kDwell, {typed('x', 10)}, End::never, true, "U", 10},
        {"a key already there", kDwell, {typed('x')}, End::never, true, "U", 0},
        {"the end of input", kDwell, {}, End::whenUsedUp, true, "U", 0},
        {"no key: the whole dwell", kDwell, {}, End::never, false, "U", kDwell},
    };
    for (const Case& c : cases) {
        Rig rig(c.keys, c.end, c.dwellMs);
        EXPECT_EQ(rig.keyboard.keyWaitingAfterDwell(), c.waiting) << c.label;
        EXPECT_EQ(rig.display.calls, c.presents) << c.label;
        EXPECT_EQ(rig.clock.nowMs, c.elapsedMs) << c.label;
        for (const int timeout : rig.source.timeouts) EXPECT_LE(timeout, c.dwellMs) << c.label;
        if (c.waiting && c.end != End::whenUsedUp) {
            EXPECT_EQ(rig.keyboard.waitKey(), 'x') << c.label << ": the key is kept for A";
        }
    }
}

// After a dwell the next grid is drawn without presents for the dwell's length.
TEST(SourceKeyboard, PollsRightAfterADwellDoNotPresent) {
    Rig rig({}, End::never, 30);
    EXPECT_FALSE(rig.keyboard.keyWaitingAfterDwell());
    rig.display.calls.clear();
    EXPECT_FALSE(rig.keyboard.keyWaiting());
    rig.clock.nowMs += 30;
    EXPECT_FALSE(rig.keyboard.keyWaiting());
    EXPECT_EQ(rig.display.calls, "p") << "only the poll a dwell after the dwell presents";
}
