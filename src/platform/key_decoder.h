#pragma once

#include <cstdint>
#include <deque>
#include <string>

// Turns the bytes a terminal sends into PC key codes. Cursor and function keys arrive as escape
// sequences and leave as 0 followed by the PC scan code; Backspace (DEL or ^H) gives 8; every other
// byte passes unchanged, except NUL (Ctrl-@), which is dropped since 0 announces a scan code. A lone Esc is 27 once no
// further byte follows in time (timeout()). Recognised: CSI and SS3 cursor keys (modifiers ignored), CSI n ~ editing
// and function keys, SS3 and CSI P-S for F1-F4, and the Linux console's CSI [ A-E for F1-F5. Any other complete
// sequence, a sequence cut off by the timeout, and one longer than kMaxSequenceLength are dropped whole, up to their
// end: control sequences (CSI), and the strings that end at ST (ESC \): OSC (also at BEL), DCS, APC, SOS and PM.
// Esc followed by a byte that starts no sequence gives 27, then that byte as a key of its own.
//
// The terminal's replies to what the program asks (primary device attributes CSI ? ... c, window
// reports CSI ... t, graphics attributes CSI ? ... S, and kitty graphics replies APC G ... ST) are
// never keys: each is kept whole, for whoever waits for it, until taken (at most kMaxReplies).
class KeyDecoder {
public:
    static constexpr std::size_t kMaxSequenceLength = 256;
    static constexpr std::size_t kMaxReplies = 64;

    void feed(std::uint8_t byte);
    void timeout();  // No byte came within the escape timeout.
    bool inSequence() const { return state != State::ground; }
    // Only an Esc so far, which may be the Esc key; a sequence begun is surely no key.
    bool onlyEscape() const { return state == State::escape; }

    bool hasKey() const { return !keys.empty(); }
    std::uint8_t takeKey();

    bool hasReply() const { return !replies.empty(); }
    std::string takeReply();

private:
    enum class State { ground, escape, controlSequence, singleShift, linuxFunction, string, stringEscape };

    void begin(State next, std::uint8_t introducer);
    void keep(std::uint8_t byte);
    void finishControlSequence(char finalByte);
    void finishString();
    void addReply();
    void emitExtended(std::uint8_t scanCode);

    State state = State::ground;
    std::string sequence;   // From its Esc, at most kMaxSequenceLength bytes.
    bool overlong = false;  // The sequence outgrew kMaxSequenceLength and is dropped at its end.
    std::deque<std::uint8_t> keys;
    std::deque<std::string> replies;
};

namespace scanCode {
inline constexpr std::uint8_t f1 = 59, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77;
inline constexpr std::uint8_t end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scanCode
