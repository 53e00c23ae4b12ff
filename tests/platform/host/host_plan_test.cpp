#include "platform/host/host_plan.h"

#include <gtest/gtest.h>

namespace {
using enum DisplayRequest;
constexpr DisplayChoice W = DisplayChoice::window, T = DisplayChoice::terminal, N = DisplayChoice::none;
}  // namespace

TEST(HostPlan, ZorvaneDisplayNamesTheWindowOrTheTerminalElseNothing) {
    EXPECT_EQ(displayRequest("window"), window);
    EXPECT_EQ(displayRequest("terminal"), terminal);
    for (const char* other : {"", "Window", "terminal ", "sixel", "none", "1"}) {
        EXPECT_EQ(displayRequest(other), any) << '"' << other << '"';
    }
}

// Every combination of the facts: whether the window is tried, and the display when it is not tried
// or does not open (with it open, the window is the display).
TEST(HostPlan, EveryCombinationOfWhatIsAskedAndWhatIsThere) {
    struct Case {
        DisplayRequest request;
        bool built, desktop, tty;
        bool tryWindow;
        DisplayChoice withoutWindow;
    };
    const Case cases[] = {
        // As ever without ZORVANE_DISPLAY: the window where a desktop answers, else the terminal.
        {any, false, false, false, false, N},
        {any, false, false, true, false, T},
        {any, false, true, false, false, N},
        {any, false, true, true, false, T},
        {any, true, false, false, false, N},
        {any, true, false, true, false, T},
        {any, true, true, false, true, N},
        {any, true, true, true, true, T},
        // The window asked for: tried wherever it is built, desktop found or not.
        {window, false, false, false, false, N},
        {window, false, false, true, false, T},
        {window, false, true, false, false, N},
        {window, false, true, true, false, T},
        {window, true, false, false, true, N},
        {window, true, false, true, true, T},
        {window, true, true, false, true, N},
        {window, true, true, true, true, T},
        // The terminal asked for: never the window, and nothing drawn on a pipe.
        {terminal, false, false, false, false, N},
        {terminal, false, false, true, false, T},
        {terminal, false, true, false, false, N},
        {terminal, false, true, true, false, T},
        {terminal, true, false, false, false, N},
        {terminal, true, false, true, false, T},
        {terminal, true, true, false, false, N},
        {terminal, true, true, true, false, T},
    };
    for (const Case& c : cases) {
        const HostPlan plan = planHost({c.request, c.built, c.desktop, c.tty});
        const auto named = ::testing::Message() << "request " << static_cast<int>(c.request) << ", built " << c.built
                                                << ", desktop " << c.desktop << ", terminal " << c.tty;
        EXPECT_EQ(plan.tryWindow, c.tryWindow) << named;
        EXPECT_EQ(plan.withoutWindow, c.withoutWindow) << named;
        EXPECT_EQ(chooseDisplay(plan, false), c.withoutWindow) << named;
        EXPECT_EQ(chooseDisplay(plan, true), c.tryWindow ? W : c.withoutWindow) << named;
    }
}
