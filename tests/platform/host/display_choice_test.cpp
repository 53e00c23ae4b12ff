#include "platform/host/display_choice.h"

#include <gtest/gtest.h>

TEST(DisplayChoice, AWindowFirstThenTheTerminalElseNone) {
    struct Case {
        bool windowOpened, stdoutIsTerminal;
        DisplayChoice choice;
    };
    const Case cases[] = {
        {true, true, DisplayChoice::window},
        {true, false, DisplayChoice::window},
        {false, true, DisplayChoice::terminal},
        {false, false, DisplayChoice::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseDisplay(c.windowOpened, c.stdoutIsTerminal), c.choice)
            << "window " << c.windowOpened << ", terminal " << c.stdoutIsTerminal;
    }
}
