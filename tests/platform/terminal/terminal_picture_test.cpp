#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

TEST(TerminalPicture, TheBestThatTheTerminalAnnouncesOrWhatIsAskedFor) {
    struct Case {
        const char* label;
        TerminalTraits traits;
        TerminalPicture picture;
    };
    using P = TerminalPicture;
    // term, colourTerm, requested, kittyWindow, multiplexer, answersKitty, answersSixel, registers, knowsCellSize
    const Case cases[] = {
        {"kitty answers", {"xterm-kitty", "truecolor", "", true, false, true, false, 0, true}, P::kittyGraphics},
        {"kitty by window id", {"xterm-256color", "", "", true, false, false, false, 0, true}, P::kittyGraphics},
        {"kitty by TERM", {"xterm-kitty", "truecolor", "", false, false, false, true, 0, true}, P::kittyGraphics},
        {"sixel answer", {"xterm", "truecolor", "", false, false, false, true, 256, true}, P::sixel},
        {"sixel, registers untold", {"foot", "", "", false, false, false, true, 0, true}, P::sixel},
        {"sixel with 16 registers", {"xterm", "", "", false, false, false, true, 16, true}, P::halfBlocks256},
        {"pixels of unknown size",
         {"xterm", "24bit", "", false, false, false, true, 256, false},
         P::halfBlocksTrueColour},
        {"24-bit colour",
         {"xterm-256color", "24bit", "", false, false, false, false, 0, true},
         P::halfBlocksTrueColour},
        {"nothing announced", {"linux", "", "", false, false, false, false, 0, false}, P::halfBlocks256},
        {"tmux inside kitty",
         {"tmux-256color", "truecolor", "", true, true, false, false, 0, true},
         P::halfBlocksTrueColour},
        {"screen that answers sixel", {"screen", "", "", false, true, false, true, 256, true}, P::sixel},
        {"asked for blocks",
         {"xterm-kitty", "truecolor", "blocks", true, false, true, false, 0, true},
         P::halfBlocksTrueColour},
        {"asked for sixel", {"xterm", "", "sixel", false, false, false, false, 0, false}, P::sixel},
        {"asked for kitty", {"xterm", "", "kitty", false, true, false, true, 256, true}, P::kittyGraphics},
        {"asked for something else", {"xterm", "", "ascii", false, false, false, true, 256, true}, P::sixel},
    };
    for (const Case& c : cases) EXPECT_EQ(choosePicture(c.traits), c.picture) << c.label;
}

TEST(TerminalPicture, KnowsTmuxAndScreen) {
    EXPECT_TRUE(insideMultiplexer("tmux-256color", false, false));
    EXPECT_TRUE(insideMultiplexer("screen.xterm-256color", false, false));
    EXPECT_TRUE(insideMultiplexer("xterm-256color", true, false));
    EXPECT_TRUE(insideMultiplexer("xterm-256color", false, true));
    EXPECT_FALSE(insideMultiplexer("xterm-kitty", false, false));
}
