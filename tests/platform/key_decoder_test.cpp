#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace {
// Feeds the bytes, lets the escape timeout pass, and returns every key code delivered.
std::vector<int> decode(const std::string& bytes, bool timeoutAtEnd = true) {
    KeyDecoder decoder;
    for (const char c : bytes) decoder.feed(static_cast<std::uint8_t>(c));
    if (timeoutAtEnd) decoder.timeout();
    std::vector<int> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}
}  // namespace

TEST(KeyDecoder, TranslatesTerminalKeysToPcCodes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"plain letters", "aZ5", {'a', 'Z', '5'}},
        {"enter", "\r", {13}},
        {"backspace as DEL", "\x7f", {8}},
        {"backspace as ^H", "\x08", {8}},
        {"lone escape", "\x1b", {27}},
        {"up", "\x1b[A", {0, 72}},
        {"down", "\x1b[B", {0, 80}},
        {"right", "\x1b[C", {0, 77}},
        {"left", "\x1b[D", {0, 75}},
        {"application-mode up", "\x1bOA", {0, 72}},
        {"home", "\x1b[H", {0, 71}},
        {"end", "\x1b[F", {0, 79}},
        {"home as 1~", "\x1b[1~", {0, 71}},
        {"end as 4~", "\x1b[4~", {0, 79}},
        {"insert", "\x1b[2~", {0, 82}},
        {"delete", "\x1b[3~", {0, 83}},
        {"page up", "\x1b[5~", {0, 73}},
        {"page down", "\x1b[6~", {0, 81}},
        {"F1", "\x1bOP", {0, 59}},
        {"F4", "\x1bOS", {0, 62}},
        {"F5", "\x1b[15~", {0, 63}},
        {"F6", "\x1b[17~", {0, 64}},
        {"F10", "\x1b[21~", {0, 68}},
        {"F11", "\x1b[23~", {0, 133}},
        {"F12", "\x1b[24~", {0, 134}},
        {"linux console F1", "\x1b[[A", {0, 59}},
        {"modifiers ignored", "\x1b[1;5C", {0, 77}},
        {"unknown sequence dropped", "\x1b[99~x", {'x'}},
        {"unknown final dropped", "\x1b[?1;2cq", {'q'}},
        {"escape then a letter", "\x1bx", {27, 'x'}},
        {"two escapes", "\x1b\x1b", {27, 27}},
        {"cut-off sequence dropped", "\x1b[1;", {}},
        {"sequence broken by a control byte", "\x1b[1\r", {13}},
        {"keys around a sequence", "a\x1b[Ab", {'a', 0, 72, 'b'}},
        // Found by fuzzing: a NUL byte passed through as 0 made the next key a scan code.
        {"nul dropped", std::string("\x1b#\0\x0b[", 5), {27, '#', 11, '['}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.label;
}

TEST(KeyDecoder, EscapeWaitsForTheTimeout) {
    EXPECT_EQ(decode("\x1b", false), std::vector<int>{});
    EXPECT_EQ(decode("\x1b[", false), std::vector<int>{});
}

// The first kMaxSequenceLength bytes are dropped; what follows arrives as plain keys.
TEST(KeyDecoder, OverLongSequenceIsDroppedWithoutGrowing) {
    std::string bytes = "\x1b[";
    bytes.append(10000, '1');
    bytes += "~k";
    std::vector<int> expected(10000 - (KeyDecoder::kMaxSequenceLength - 1), '1');
    expected.push_back('~');
    expected.push_back('k');
    EXPECT_EQ(decode(bytes), expected);
}
