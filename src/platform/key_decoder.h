#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/key.h"

// Turns the bytes a terminal sends into keys. Cursor and function keys arrive as escape sequences
// and leave as the named keys of the PC (key.h), with the modifiers of xterm's "CSI 1;5C" form
// (Shift 2, Alt 3, Ctrl 5, and their sums); Enter, Tab, Backspace (DEL or ^H) and a lone Esc are
// named keys with their characters; every other byte is a character of its own, except NUL
// (Ctrl-@), which is dropped, since it would read as the 0 of a scan code. A lone Esc is a key
// once no further byte follows in time (timeout()); Esc followed by a lowercase letter is Alt with
// that letter, as terminals send it. Recognised: CSI and SS3 cursor keys, CSI n ~ editing and
// function keys, SS3 and CSI P-S for F1-F4, CSI Z for Shift-Tab, and the Linux console's CSI [ A-E
// for F1-F5. Any other complete sequence, a sequence cut off by the timeout, and one longer than
// kMaxSequenceLength are dropped whole, up to their end: control sequences (CSI), and the strings
// that end at ST (ESC \): OSC (also at BEL), DCS and APC. So is a control sequence broken by a
// byte from 0x80 up, or a report (a private marker after the CSI) broken by a control byte: up to
// its final byte. A key's sequence broken by a control byte is dropped there, and the byte is a
// key. Esc followed by a byte that starts no sequence gives Esc, then that byte as a key of its own.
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
    Key takeKey();

    bool hasReply() const { return !replies.empty(); }
    std::string takeReply();

private:
    enum class State { ground, escape, controlSequence, singleShift, linuxFunction, string, stringEscape };

    void begin(State next, std::uint8_t introducer);
    void keep(std::uint8_t byte);
    bool isReport() const;
    void finishControlSequence(char finalByte);
    void finishString();
    void addReply();
    void emitNamed(std::optional<NamedKey> name, KeyModifiers held = {});

    State state = State::ground;
    std::string sequence;   // From its Esc, at most kMaxSequenceLength bytes.
    bool overlong = false;  // The sequence outgrew kMaxSequenceLength and is dropped at its end.
    bool broken = false;    // A byte that it cannot hold came inside it: dropped at its end too.
    std::deque<Key> keys;
    std::deque<std::string> replies;
};
