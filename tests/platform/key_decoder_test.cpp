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

// However long, a sequence is dropped up to its end, and only its first bytes are kept meanwhile.
TEST(KeyDecoder, OverLongSequencesAreDroppedWhole) {
    const std::string endless(100000, '1');
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"a long key-like sequence", "\x1b[" + endless + "~k", {'k'}},
        {"a long reply", "\x1b[?" + endless + "ck", {'k'}},
        {"a long OSC ended by BEL", "\x1b]0;" + endless + "\ak", {'k'}},
        {"a long OSC ended by ST", "\x1b]0;" + endless + "\x1b\\k", {'k'}},
        {"a long DCS", "\x1bP" + endless + "\x1b\\k", {'k'}},
        {"a long APC", "\x1b_G" + endless + "\x1b\\k", {'k'}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        for (const char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte));
        std::vector<int> keys;
        while (decoder.hasKey()) keys.push_back(decoder.takeKey());
        EXPECT_EQ(keys, c.keys) << c.label;
        EXPECT_FALSE(decoder.hasReply()) << c.label << ": a reply too long to be whole is no reply";
    }
}

// Feeds the bytes in the given pieces and returns the keys and the replies that came.
struct Decoded {
    std::vector<int> keys;
    std::vector<std::string> replies;
    bool operator==(const Decoded&) const = default;
};
Decoded decodePieces(const std::vector<std::string>& pieces) {
    KeyDecoder decoder;
    Decoded decoded;
    for (const std::string& piece : pieces) {
        for (const char c : piece) decoder.feed(static_cast<std::uint8_t>(c));
        while (decoder.hasReply()) decoded.replies.push_back(decoder.takeReply());
    }
    decoder.timeout();
    while (decoder.hasKey()) decoded.keys.push_back(decoder.takeKey());
    return decoded;
}

TEST(KeyDecoder, TerminalRepliesAreNeverKeys) {
    const std::string deviceAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
    const std::string kittyOk = "\x1b_Gi=31;OK\x1b\\";
    std::string flood;
    for (int i = 0; i < 500; ++i) flood += kittyOk;
    struct Case {
        const char* label;
        std::vector<std::string> pieces;
        Decoded decoded;
    };
    const Case cases[] = {
        {"37 bytes of device attributes", {deviceAttributes}, {{}, {deviceAttributes}}},
        {"a kitty reply between keys", {"a" + kittyOk + "g"}, {{'a', 'g'}, {kittyOk}}},
        {"cell and text area sizes",
         {"\x1b[6;16;8t\x1b[4;100000;100000t"},
         {{}, {"\x1b[6;16;8t", "\x1b[4;100000;100000t"}}},
        {"sixel registers and size",
         {"\x1b[?1;0;256S\x1b[?2;0;1000;1000S"},
         {{}, {"\x1b[?1;0;256S", "\x1b[?2;0;1000;1000S"}}},
        {"split across reads",
         {"x\x1b[?6", "4;1c", "\x1b_Gi=7", ";OK\x1b", "\\y"},
         {{'x', 'y'}, {"\x1b[?64;1c", "\x1b_Gi=7;OK\x1b\\"}}},
        {"one byte a read", {"\x1b", "[", "?", "6", "c", "z"}, {{'z'}, {"\x1b[?6c"}}},
        {"a flood of kitty replies, the latest kept",
         {flood},
         {{}, std::vector<std::string>(KeyDecoder::kMaxReplies, kittyOk)}},
        {"a cut-off reply is dropped at the timeout", {"\x1b[?64;1;2"}, {{}, {}}},
        {"a cut-off APC is dropped at the timeout", {"\x1b_Gi=31;O"}, {{}, {}}},
        {"an Esc inside a string ends it and starts a key", {"\x1b_Gi=7\x1b[Aq"}, {{0, 72, 'q'}, {}}},
        {"other strings are dropped, not kept", {"\x1b]11;rgb:0/0/0\a\x1bPq#0\x1b\\\x1b_Xy\x1b\\k"}, {{'k'}, {}}},
        {"cursor keys stay keys", {"\x1b[1;5C\x1b[6~"}, {{0, 77, 0, 81}, {}}},
    };
    for (const Case& c : cases) {
        const Decoded decoded = decodePieces(c.pieces);
        EXPECT_EQ(decoded.keys, c.decoded.keys) << c.label;
        EXPECT_EQ(decoded.replies, c.decoded.replies) << c.label;
    }
}
