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
// kMaxSequenceLength are dropped whole. Esc followed by a byte that starts no sequence gives Esc,
// then that byte as a key of its own.
class KeyDecoder {
public:
    static constexpr std::size_t kMaxSequenceLength = 16;

    void feed(std::uint8_t byte);
    void timeout();  // No byte came within the escape timeout.
    bool inSequence() const { return !sequence.empty(); }

    bool hasKey() const { return !keys.empty(); }
    Key takeKey();

private:
    void finishControlSequence(char finalByte);
    void emitNamed(std::optional<NamedKey> name, KeyModifiers held = {});

    std::string sequence;
    std::deque<Key> keys;
};
