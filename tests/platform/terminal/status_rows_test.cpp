#include "platform/terminal/status_rows.h"

#include <gtest/gtest.h>

#include "platform/terminal/terminal_output.h"

TEST(StatusRows, TwoWhereTheConsoleKeepsItsRowsOneOnASmallTerminalNoneOnATinyOne) {
    const struct Case {
        int rows, statusRows;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {kMinConsoleRows + 1, 1}, {kMinConsoleRows + 2, 2}, {24, 2}, {200, 2}};
    for (const Case& c : cases) EXPECT_EQ(textStatusRows(c.rows), c.statusRows) << c.rows << " rows";
}

// The lines sit at the bottom, each row as wide as the screen; a row without a line is blanked, and
// no byte of a line reaches the terminal as a control.
TEST(StatusRows, LinesAtTheBottomInReverseVideoAcrossTheWidth) {
    EXPECT_EQ(statusRowsBytes({"tree 5", "Q quit"}, 24, 10, 2),
              "\x1b[23;1H\x1b[0;7mtree 5    \x1b[0m\x1b[24;1H\x1b[0;7mQ quit    \x1b[0m");
    EXPECT_EQ(statusRowsBytes({"Q quit"}, 24, 8, 2), "\x1b[23;1H\x1b[0m\x1b[2K\x1b[24;1H\x1b[0;7mQ quit  \x1b[0m");
    EXPECT_EQ(statusRowsBytes({}, 5, 4, 1), "\x1b[5;1H\x1b[0m\x1b[2K");
    EXPECT_EQ(statusRowsBytes({"a\x1b[2Jb\x9b"}, 3, 8, 1), "\x1b[3;1H\x1b[0;7ma?[2Jb? \x1b[0m");
}

// Each region change is made with the cursor kept, since setting a region moves it; the room for the
// rows is made with Index, which scrolls without moving to the left margin.
TEST(StatusRows, TheRegionIsKeptAndGivenBackWithTheCursorWhereItWas) {
    EXPECT_EQ(withCursorKept("x"),
              "\x1b"
              "7x\x1b"
              "8");
    EXPECT_EQ(wholeScreenRegion(), withCursorKept("\x1b[r"));
    EXPECT_EQ(keepStatusRows(24, 2), wholeScreenRegion() +
                                         "\x1b"
                                         "D\x1b"
                                         "D\x1b[2A" +
                                         withCursorKept("\x1b[1;22r"));
    EXPECT_EQ(giveStatusRowsBack(24, 2), withCursorKept("\x1b[r\x1b[23;1H\x1b[2K\x1b[24;1H\x1b[2K"));
    EXPECT_EQ(keepStatusRows(2, 0), "");
    EXPECT_EQ(giveStatusRowsBack(2, 0), "");
    // What a signal handler sends must fit in what the session keeps for it.
    EXPECT_LE(giveStatusRowsBack(65535, 2).size(), TerminalOutput::kMaxLeavingBytes);
}
