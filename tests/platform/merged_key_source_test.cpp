#include "platform/merged_key_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted_key_source.h"

namespace {
constexpr Key kW = characterKey('w'), kT = characterKey('t');
const Key kHome = pcKey(NamedKey::home, {});
constexpr int kSlice = MergedKeySource::kSliceMs;

struct Arrival {
    Key key;
    int inMs;
};
}  // namespace

TEST(MergedKeySource, TheWindowIsAskedFirstAndEndsTheInput) {
    enum class End { never, whenUsedUp };
    struct Case {
        const char* label;
        std::vector<Arrival> window, terminal;
        End windowEnd, terminalEnd;
        std::vector<int> callTimeouts;
        std::vector<std::optional<Key>> keys;  // What each call gives.
        std::vector<int> windowTimeouts;
    };
    const Case cases[] = {
        {"the window is asked first",
         {{kW, 0}},
         {{kT, 0}},
         End::never,
         End::never,
         {0, 0, 0},
         {kW, kT, std::nullopt},
         {0, 0, 0}},
        {"a terminal's named key comes whole", {}, {{kHome, 0}}, End::never, End::never, {0}, {kHome}, {0}},
        {"a wait is spent on the window, the terminal asked between slices",
         {},
         {{kT, 30}},
         End::never,
         End::never,
         {100},
         {kT},
         {0, kSlice, 0, kSlice, 0}},
        {"a closed window ends the input",
         {},
         {{kT, 0}},
         End::whenUsedUp,
         End::never,
         {0, 100},
         {std::nullopt, std::nullopt},
         {}},
        {"the terminal's end is not the end",
         {{kW, 50}},
         {},
         End::never,
         End::whenUsedUp,
         {100},
         {kW},
         {0, kSlice, 0, kSlice, 0, kSlice}},
    };
    for (const Case& c : cases) {
        ScriptedClock clock;
        ScriptedKeySource window(clock, 0), terminal(clock, 0);
        for (const Arrival& a : c.window) window.add(a.key, a.inMs);
        for (const Arrival& a : c.terminal) terminal.add(a.key, a.inMs);
        for (auto [source, end] : {std::pair{&window, c.windowEnd}, std::pair{&terminal, c.terminalEnd}}) {
            if (end == End::whenUsedUp) source->endWhenUsedUp();
            if (end == End::never) source->endAt(1000);
        }
        MergedKeySource keys(window, terminal);
        std::vector<std::optional<Key>> got;
        for (const int timeoutMs : c.callTimeouts) got.push_back(keys.nextKey(timeoutMs));
        EXPECT_EQ(got, c.keys) << c.label;
        EXPECT_EQ(window.timeouts, c.windowTimeouts) << c.label;
        EXPECT_EQ(keys.ended(), c.windowEnd == End::whenUsedUp) << c.label;
    }
}
