#pragma once

#include <cstdint>
#include <deque>
#include <string>

// Turns the bytes a terminal sends into PC key codes. Cursor and function keys arrive as escape
// sequences and leave as 0 followed by the PC scan code; Backspace (DEL or ^H) gives 8; every other
// byte passes unchanged, except NUL (Ctrl-@), which is dropped since 0 announces a scan code. A lone Esc is 27 once no
// further byte follows in time (timeout()). Recognised: CSI and SS3 cursor keys (modifiers ignored), CSI n ~ editing
// and function keys, SS3 and CSI P-S for F1-F4, and the Linux console's CSI [ A-E for F1-F5. Any other complete
// sequence, a sequence cut off by the timeout, and one longer than kMaxSequenceLength are dropped whole. Esc followed
// by a byte that starts no sequence gives 27, then that byte as a key of its own.
class KeyDecoder {
public:
    static constexpr std::size_t kMaxSequenceLength = 16;

    void feed(std::uint8_t byte);
    void timeout();  // No byte came within the escape timeout.
    bool inSequence() const { return !sequence.empty(); }

    bool hasKey() const { return !keys.empty(); }
    std::uint8_t takeKey();

private:
    void finishControlSequence(char finalByte);
    void emitExtended(std::uint8_t scanCode);

    std::string sequence;
    std::deque<std::uint8_t> keys;
};

namespace scanCode {
inline constexpr std::uint8_t f1 = 59, f10 = 68, f11 = 133, f12 = 134;
inline constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, right = 77;
inline constexpr std::uint8_t end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scanCode
