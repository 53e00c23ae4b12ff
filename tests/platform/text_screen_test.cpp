#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace {
std::string trimmed(const TextScreen& screen, int row) {
    std::string text = screen.row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
}  // namespace

TEST(TextScreen, LineEndsReturnToTheMarginAndTheLastRowScrolls) {
    TextScreen screen;
    screen.write("first\nsecond");
    EXPECT_EQ(trimmed(screen, 0), "first");
    EXPECT_EQ(trimmed(screen, 1), "second");
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 6);
    for (int i = 0; i < 30; ++i) screen.write("\nline " + std::to_string(i));
    EXPECT_EQ(trimmed(screen, 24), "line 29");
    EXPECT_EQ(trimmed(screen, 0), "line 5");
    EXPECT_EQ(trimmed(screen, 23), "line 28");
    EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(TextScreen, WrapsLongLinesAndBacksUp) {
    TextScreen screen;
    screen.write(std::string(85, 'a'));
    EXPECT_EQ(trimmed(screen, 0), std::string(80, 'a'));
    EXPECT_EQ(trimmed(screen, 1), "aaaaa");
    screen.write("\b \b\b \b");
    EXPECT_EQ(trimmed(screen, 1), "aaa");
    EXPECT_EQ(screen.cursorColumn(), 3);
    const std::uint64_t version = screen.version();
    screen.write("x");
    EXPECT_GT(screen.version(), version);
}
