#include "platform/merged_key_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted_key_source.h"

namespace {
constexpr int kNothing = ScriptedKeySource::kNothing;
}  // namespace

TEST(MergedKeySource, TwoCodeKeysStayWholeAndTheWindowEndsTheInput) {
    struct Case {
        const char* label;
        std::vector<int> window, terminal;
        bool windowEnds, terminalEnds;
        std::vector<int> callTimeouts;
        std::vector<int> codes;  // What each call gives; kNothing for none.
    };
    const Case cases[] = {
        {"the window is asked first", {'w'}, {'t'}, false, false, {0, 0, 0}, {'w', 't', kNothing}},
        {"terminal's scan code before a window key", {kNothing, 'w'}, {0, 'H'}, false, false, {0, 0, 0}, {0, 'H', 'w'}},
        {"a window's two-code key stays whole", {0, ';'}, {'t'}, false, false, {0, 0, 0}, {0, ';', 't'}},
        {"polls wait for it", {kNothing, 'w'}, {0, kNothing, 'P'}, false, false, {0, 0, 0, 0}, {0, kNothing, 'P', 'w'}},
        {"no scan code in a whole wait", {kNothing, 'w'}, {0, kNothing}, false, false, {0, 100}, {0, 'w'}},
        {"a closed window ends the input", {}, {'t'}, true, false, {0, 100}, {kNothing, kNothing}},
        {"the terminal's end is not the end", {kNothing, kNothing, 'w'}, {}, false, true, {100}, {'w'}},
    };
    for (const Case& c : cases) {
        ScriptedKeySource window, terminal;
        window.script(c.window, c.windowEnds);
        terminal.script(c.terminal, c.terminalEnds);
        MergedKeySource keys(window, terminal);
        std::vector<int> codes;
        for (const int timeoutMs : c.callTimeouts) {
            const std::optional<std::uint8_t> code = keys.nextCode(timeoutMs);
            codes.push_back(code ? *code : kNothing);
        }
        EXPECT_EQ(codes, c.codes) << c.label;
        EXPECT_EQ(keys.ended(), c.windowEnds) << c.label;
    }
}
