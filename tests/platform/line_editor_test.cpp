#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scripted/recording_console.h"

namespace {
// Gives the bytes of keys one by one, then -1 as the end of input.
std::function<int()> codesOf(const std::string& keys) {
    return [keys, at = std::size_t{0}]() mutable {
        return at < keys.size() ? static_cast<unsigned char>(keys[at++]) : -1;
    };
}

// Gives the keys whose PC codes are the bytes (a NUL and the byte after it are a named key), then
// nothing as the end of input.
std::function<std::optional<Key>()> keysOf(const std::string& codes) {
    return [next = codesOf(codes)]() -> std::optional<Key> {
        const int code = next();
        if (code < 0) return std::nullopt;
        if (code != 0) return characterKey(static_cast<std::uint8_t>(code));
        return Key{0, static_cast<std::uint8_t>(std::max(next(), 0))};
    };
}
}  // namespace

TEST(LineEditor, EditsAndEchoesTheTypedLine) {
    struct Case {
        const char* label;
        std::string keys;
        std::optional<std::string> line;
        std::string echoed;
    };
    const Case cases[] = {
        {"Enter ends the line", "name\r", "name", "name\n"},
        {"so does a line feed", "ab\nc", "ab", "ab\n"},
        {"Backspace erases the last character", "abc\b\bd\r", "ad", "abc\b \b\b \bd\n"},
        {"Backspace erases a whole UTF-8 character", "d\xC3\xA9\b\r", "d", "d\xC3\xA9\b \b\n"},
        {"Backspace on an empty line shows nothing", "\ba\r", "a", "a\n"},
        {"cursor and function keys are no part of a name", std::string("a\0Hb\0;\r", 7), "ab", "ab\n"},
        {"other control keys are ignored", "a\x1b\tb\x7f\r", "ab", "ab\n"},
        {"the end of input ends the line", "ab", "ab", "ab"},
        {"the end of input on an empty line gives nothing", "", std::nullopt, ""},
        {"the end of input after the 0 of a scan code", std::string("a\0", 2), "a", "a"},
    };
    for (const Case& c : cases) {
        RecordingConsole echo;
        EXPECT_EQ(readEditedLine(keysOf(c.keys), echo), c.line) << c.label;
        EXPECT_EQ(echo.recorded, c.echoed) << c.label;
    }
}

TEST(LineEditor, RawLinesAreTakenAsTheyAre) {
    EXPECT_EQ(readRawLine(codesOf("a\bb\tc\r\nrest")), "a\bb\tc\r");
    EXPECT_EQ(readRawLine(codesOf("last")), "last");
    EXPECT_EQ(readRawLine(codesOf("")), std::nullopt);
}

TEST(LineEditor, KeepsAtMostTheBoundOfALongLine) {
    const std::string longLine = std::string(kMaxLineLength, 'k') + std::string(1000, 'x');
    const std::string kept(kMaxLineLength, 'k');
    for (const bool edited : {true, false}) {
        const auto nextKey = keysOf(longLine + "\nnext\n");
        const auto nextCode = codesOf(longLine + "\nnext\n");
        RecordingConsole echo;
        const auto read = [&] { return edited ? readEditedLine(nextKey, echo) : readRawLine(nextCode); };
        EXPECT_EQ(read(), kept) << (edited ? "edited" : "raw");
        EXPECT_EQ(read(), "next") << (edited ? "edited" : "raw") << ": the rest of the long line is dropped";
        EXPECT_EQ(echo.recorded.size(), edited ? kMaxLineLength + 1 + 5 : 0u) << "dropped characters are not echoed";
    }
}
