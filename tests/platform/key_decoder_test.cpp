#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace {
// Feeds the bytes, lets the escape timeout pass, and returns every key delivered.
std::vector<Key> decode(const std::string& bytes, bool timeoutAtEnd = true) {
    KeyDecoder decoder;
    for (const char c : bytes) decoder.feed(static_cast<std::uint8_t>(c));
    if (timeoutAtEnd) decoder.timeout();
    std::vector<Key> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

constexpr Key ch(char c) { return characterKey(static_cast<std::uint8_t>(c)); }
constexpr Key scan(std::uint8_t code) { return Key{0, code}; }
constexpr Key kEnter{13, 28}, kBackspace{8, 14}, kEscape{27, 1}, kTab{9, 15};
}  // namespace

TEST(KeyDecoder, TranslatesTerminalKeysToPcCodes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"plain letters", "aZ5", {ch('a'), ch('Z'), ch('5')}},
        {"enter", "\r", {kEnter}},
        {"tab", "\t", {kTab}},
        {"backspace as DEL", "\x7f", {kBackspace}},
        {"backspace as ^H", "\x08", {kBackspace}},
        {"lone escape", "\x1b", {kEscape}},
        {"up", "\x1b[A", {scan(72)}},
        {"down", "\x1b[B", {scan(80)}},
        {"right", "\x1b[C", {scan(77)}},
        {"left", "\x1b[D", {scan(75)}},
        {"application-mode up", "\x1bOA", {scan(72)}},
        {"home", "\x1b[H", {scan(71)}},
        {"end", "\x1b[F", {scan(79)}},
        {"home as 1~", "\x1b[1~", {scan(71)}},
        {"end as 4~", "\x1b[4~", {scan(79)}},
        {"insert", "\x1b[2~", {scan(82)}},
        {"delete", "\x1b[3~", {scan(83)}},
        {"page up", "\x1b[5~", {scan(73)}},
        {"page down", "\x1b[6~", {scan(81)}},
        {"F1", "\x1bOP", {scan(59)}},
        {"F4", "\x1bOS", {scan(62)}},
        {"F5", "\x1b[15~", {scan(63)}},
        {"F6", "\x1b[17~", {scan(64)}},
        {"F10", "\x1b[21~", {scan(68)}},
        {"F11", "\x1b[23~", {scan(133)}},
        {"F12", "\x1b[24~", {scan(134)}},
        {"linux console F1", "\x1b[[A", {scan(59)}},
        {"Ctrl-Right", "\x1b[1;5C", {scan(116)}},
        {"Shift-Tab", "\x1b[Z", {scan(15)}},
        {"a modifier parameter of 1 is none", "\x1b[1;1C", {scan(77)}},
        {"meta alone is no modifier of the PC", "\x1b[1;9C", {scan(77)}},
        {"unknown sequence dropped", "\x1b[99~x", {ch('x')}},
        {"unknown final dropped", "\x1b[?1;2cq", {ch('q')}},
        {"escape then a lowercase letter is Alt with it", "\x1bx", {scan(45)}},
        {"escape then a capital", "\x1bX", {kEscape, ch('X')}},
        {"escape then a digit",
         "\x1b"
         "5",
         {kEscape, ch('5')}},
        {"two escapes", "\x1b\x1b", {kEscape, kEscape}},
        {"cut-off sequence dropped", "\x1b[1;", {}},
        {"sequence broken by a control byte", "\x1b[1\r", {kEnter}},
        {"a report broken by a control byte is dropped to its final byte", "\x1b[?62;4\acq", {ch('q')}},
        {"a sequence broken by bytes from 0x80 up is dropped", "\x1b[\xff\xfe", {}},
        {"and up to its final byte", "\x1b[1\x80;5Cq", {ch('q')}},
        {"an Esc inside a broken sequence begins the next", "\x1b[?6\a\x1b[A\x1b[\xff\x1b[B", {scan(72), scan(80)}},
        {"keys around a sequence", "a\x1b[Ab", {ch('a'), scan(72), ch('b')}},
        // Found by fuzzing: a NUL byte passed through as 0 made the next key a scan code.
        {"nul dropped", std::string("\x1b#\0\x0b[", 5), {kEscape, ch('#'), ch(11), ch('[')}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.label;
}

TEST(KeyDecoder, EscapeWaitsForTheTimeout) {
    EXPECT_EQ(decode("\x1b", false), std::vector<Key>{});
    EXPECT_EQ(decode("\x1b[", false), std::vector<Key>{});
}

// However long, a sequence is dropped up to its end, and only its first bytes are kept meanwhile.
TEST(KeyDecoder, OverLongSequencesAreDroppedWhole) {
    const std::string endless(100000, '1');
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"a long key-like sequence", "\x1b[" + endless + "~k", {ch('k')}},
        {"a long reply", "\x1b[?" + endless + "ck", {ch('k')}},
        {"a long OSC ended by BEL", "\x1b]0;" + endless + "\ak", {ch('k')}},
        {"a long OSC ended by ST", "\x1b]0;" + endless + "\x1b\\k", {ch('k')}},
        {"a long DCS", "\x1bP" + endless + "\x1b\\k", {ch('k')}},
        {"a long APC", "\x1b_G" + endless + "\x1b\\k", {ch('k')}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        for (const char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte));
        std::vector<Key> keys;
        while (decoder.hasKey()) keys.push_back(decoder.takeKey());
        EXPECT_EQ(keys, c.keys) << c.label;
        EXPECT_FALSE(decoder.hasReply()) << c.label << ": a reply too long to be whole is no reply";
    }
}

// Feeds the bytes in the given pieces and returns the keys and the replies that came.
struct Decoded {
    std::vector<Key> keys;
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
        {"a kitty reply between keys", {"a" + kittyOk + "g"}, {{ch('a'), ch('g')}, {kittyOk}}},
        {"cell and text area sizes",
         {"\x1b[6;16;8t\x1b[4;100000;100000t"},
         {{}, {"\x1b[6;16;8t", "\x1b[4;100000;100000t"}}},
        {"sixel registers and size",
         {"\x1b[?1;0;256S\x1b[?2;0;1000;1000S"},
         {{}, {"\x1b[?1;0;256S", "\x1b[?2;0;1000;1000S"}}},
        {"split across reads",
         {"x\x1b[?6", "4;1c", "\x1b_Gi=7", ";OK\x1b", "\\y"},
         {{ch('x'), ch('y')}, {"\x1b[?64;1c", "\x1b_Gi=7;OK\x1b\\"}}},
        {"one byte a read", {"\x1b", "[", "?", "6", "c", "z"}, {{ch('z')}, {"\x1b[?6c"}}},
        {"a flood of kitty replies, the latest kept",
         {flood},
         {{}, std::vector<std::string>(KeyDecoder::kMaxReplies, kittyOk)}},
        {"a cut-off reply is dropped at the timeout", {"\x1b[?64;1;2"}, {{}, {}}},
        {"a cut-off APC is dropped at the timeout", {"\x1b_Gi=31;O"}, {{}, {}}},
        {"an Esc inside a string ends it and starts a key", {"\x1b_Gi=7\x1b[Aq"}, {{scan(72), ch('q')}, {}}},
        {"other strings are dropped, not kept", {"\x1b]11;rgb:0/0/0\a\x1bPq#0\x1b\\\x1b_Xy\x1b\\k"}, {{ch('k')}, {}}},
        {"cursor keys stay keys", {"\x1b[1;5C\x1b[6~"}, {{scan(116), scan(81)}, {}}},
        {"a report broken by a BEL is neither", {"\x1b[?62;4", "\ac"}, {{}, {}}},
    };
    for (const Case& c : cases) {
        const Decoded decoded = decodePieces(c.pieces);
        EXPECT_EQ(decoded.keys, c.decoded.keys) << c.label;
        EXPECT_EQ(decoded.replies, c.decoded.replies) << c.label;
    }
}
