#include "platform/terminal/terminal_replies.h"

#include <gtest/gtest.h>

TEST(TerminalReplies, TakesTheAnswersOutAndKeepsTheKeys) {
    struct Case {
        const char* label;
        std::string bytes;
        bool deviceAttributes, sixel, kitty;
        int registers, cellWidth, cellHeight, textWidth, textHeight;
        std::string keys;
        int sixelWidth = 0, sixelHeight = 0;
    };
    const Case cases[] = {
        {"xterm as a VT340",
         "\x1b[6;13;6t\x1b[4;533;720t\x1b[?1;0;256S\x1b[?2;0;720;546S\x1b[?63;1;2;4;6;9;15;16;22;28c", true, true,
         false, 256, 6, 13, 720, 533, "", 720, 546},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[4;600;800t\x1b[?62;c", true, false, true, 0, 10, 20, 800, 600,
         ""},
        {"a kitty error is no kitty", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c", true, false, false, 0, 0, 0, 0, 0, ""},
        {"tmux", "\x1b[?1;2c", true, false, false, 0, 0, 0, 0, 0, ""},
        {"4 as the class is no sixel", "\x1b[?4;6c", true, false, false, 0, 0, 0, 0, 0, ""},
        {"no sixel registers", "\x1b[?1;3;0S\x1b[?64;1;2;6c", true, false, false, 0, 0, 0, 0, 0, ""},
        {"keys typed before, between and after", "g\x1b[6;13;6tx\x1b[A\x1b[?63;4cq", true, true, false, 0, 6, 13, 0, 0,
         "gx\x1b[Aq"},
        {"nothing yet", "", false, false, false, 0, 0, 0, 0, 0, ""},
        {"a reply cut off stays", "a\x1b[?63;4", false, false, false, 0, 0, 0, 0, 0, "a\x1b[?63;4"},
        {"a lone Esc and a malformed sequence", "\x1b\x1b[\x01z", false, false, false, 0, 0, 0, 0, 0, "\x1b\x1b[\x01z"},
        {"function keys pass", "\x1b[15~\x1bOP", false, false, false, 0, 0, 0, 0, 0, "\x1b[15~\x1bOP"},
        {"an absurd sixel size is bounded", "\x1b[?2;0;2147483647;99999999999S", false, false, false, 0, 0, 0, 0, 0, "",
         kMaxSidePx, 0},
    };
    for (const Case& c : cases) {
        const TerminalReplies replies = readReplies(c.bytes);
        EXPECT_EQ(replies.deviceAttributes, c.deviceAttributes) << c.label;
        EXPECT_EQ(replies.sixel, c.sixel) << c.label;
        EXPECT_EQ(replies.kittyGraphics, c.kitty) << c.label;
        EXPECT_EQ(replies.colourRegisters, c.registers) << c.label;
        EXPECT_EQ(replies.cellWidthPx, c.cellWidth) << c.label;
        EXPECT_EQ(replies.cellHeightPx, c.cellHeight) << c.label;
        EXPECT_EQ(replies.textWidthPx, c.textWidth) << c.label;
        EXPECT_EQ(replies.textHeightPx, c.textHeight) << c.label;
        EXPECT_EQ(replies.sixelWidthPx, c.sixelWidth) << c.label;
        EXPECT_EQ(replies.sixelHeightPx, c.sixelHeight) << c.label;
        EXPECT_EQ(replies.keys, c.keys) << c.label;
    }
}

TEST(TerminalReplies, CellSizeFromTheFirstThatTellsIt) {
    struct Case {
        const char* label;
        std::string bytes;
        TerminalSize size;
        int width, height;
    };
    const Case cases[] = {
        {"the cell itself", "\x1b[6;20;10t\x1b[4;600;800t", {80, 30, 900, 700}, 10, 20},
        {"the text area", "\x1b[4;600;800t", {80, 30, 900, 700}, 10, 20},
        {"the device's size, borders and all", "", {120, 42, 724, 550}, 6, 13},
        {"the largest sixel image is no text area", "\x1b[?2;0;1000;1000S", {220, 80, 0, 0}, 0, 0},
        {"nothing", "\x1b[?62;c", {80, 24, 0, 0}, 0, 0},
        {"an absurd text area", "\x1b[4;100000;100000t", {80, 24, 0, 0}, kMaxSidePx / 80, kMaxCellPx},
        {"an absurd cell", "\x1b[6;2147483647;2147483647t", {80, 24, 0, 0}, kMaxCellPx, kMaxCellPx},
        {"a device of 65535 x 65535 pixels", "", {80, 24, 65535, 65535}, kMaxSidePx / 80, kMaxCellPx},
        {"a device of 0 pixels", "\x1b[?62;c", {80, 24, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const CellSize cell = cellSizeOf(readReplies(c.bytes), c.size);
        EXPECT_EQ(cell.widthPx, c.width) << c.label;
        EXPECT_EQ(cell.heightPx, c.height) << c.label;
    }
}
