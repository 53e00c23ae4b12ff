#include "render/progress_bar.h"

#include <gtest/gtest.h>

TEST(ProgressBar, ShownOnATerminalOnlyAfterASecondAndErasedAtTheEnd) {
    struct Step {
        double atSeconds;
        std::int64_t units;
        bool drawn;
    };
    struct Case {
        const char* label;
        bool onTerminal;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a short render", true, {{0.2, 50, false}, {0.9, 50, false}}},
        {"a long render", true, {{0.5, 10, false}, {1.0, 10, true}, {1.05, 10, false}, {1.2, 10, true}, {3, 60, true}}},
        {"not a terminal", false, {{0.5, 10, false}, {2, 10, false}, {9, 80, false}}},
    };
    for (const Case& c : cases) {
        double now = 0;
        std::vector<std::string> written;
        ProgressBar bar(
            100, c.onTerminal, [&](std::string_view text) { written.emplace_back(text); }, [&] { return now; });
        std::size_t drawings = 0;
        for (const Step& step : c.steps) {
            now = step.atSeconds;
            bar.advance(step.units, "tree.pt");
            drawings += step.drawn;
            EXPECT_EQ(written.size(), drawings) << c.label << " at " << step.atSeconds;
        }
        bar.finish();
        if (drawings == 0) {
            EXPECT_TRUE(written.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(written.size(), drawings + 1) << c.label;
        std::string erased(written[written.size() - 2].size() + 1, ' ');  // The last line, blanked between CRs.
        erased.front() = '\r';
        erased.back() = '\r';
        EXPECT_EQ(written.back(), erased) << c.label;
    }
}

TEST(ProgressBar, LineShowsTheBarPercentageAndTimeLeft) {
    EXPECT_EQ(progressLine("a.pt", 0.5, 3), "a.pt [###############---------------]   50%  3 s left");
    EXPECT_EQ(progressLine("a.pt", 0.25, 60), "a.pt [#######-----------------------]   25%  3 min 0 s left");
    EXPECT_EQ(progressLine("a.pt", 0.0625, 1), "a.pt [#-----------------------------]    6%  15 s left");
    EXPECT_EQ(progressLine("a.pt", 1, 10), "a.pt [##############################]  100%  0 s left");
    EXPECT_EQ(progressLine("a.pt", 0, 1), "a.pt [------------------------------]    0%");
}
