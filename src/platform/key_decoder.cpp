#include "platform/key_decoder.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kBell = 7;

// The cursor or function key named by the final byte of a CSI or SS3 sequence.
std::optional<NamedKey> keyOfLetter(char letter) {
    switch (letter) {
        case 'A': return NamedKey::up;
        case 'B': return NamedKey::down;
        case 'C': return NamedKey::right;
        case 'D': return NamedKey::left;
        case 'H': return NamedKey::home;
        case 'F': return NamedKey::end;
        case 'P': return NamedKey::f1;
        case 'Q': return NamedKey::f2;
        case 'R': return NamedKey::f3;
        case 'S': return NamedKey::f4;
        default: return std::nullopt;
    }
}

NamedKey functionKey(int number) { return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + number - 1); }

// The key of "CSI n ~".
std::optional<NamedKey> keyOfTildeNumber(int n) {
    switch (n) {
        case 1:
        case 7: return NamedKey::home;
        case 2: return NamedKey::insert;
        case 3: return NamedKey::del;
        case 4:
        case 8: return NamedKey::end;
        case 5: return NamedKey::pageUp;
        case 6: return NamedKey::pageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return functionKey(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return functionKey(n - 11);
        case 23:
        case 24: return functionKey(n - 12);
        default: return std::nullopt;
    }
}

// The modifiers of xterm's second parameter: one more than the sum of Shift 1, Alt 2 and Ctrl 4.
KeyModifiers modifiersOf(const std::string& parameters) {
    const std::size_t separator = parameters.find(';');
    if (separator == std::string::npos) return {};
    const int bits = std::atoi(parameters.c_str() + separator + 1) - 1;
    if (bits <= 0) return {};
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

// A byte outside a sequence: Enter, Tab and Backspace (DEL or ^H) are named keys, every other
// byte a character.
Key keyOfByte(std::uint8_t byte) {
    switch (byte) {
        case kDelete:
        case kBackspace: return pcKey(NamedKey::backspace, {});
        case kEnter: return pcKey(NamedKey::enter, {});
        case kTab: return pcKey(NamedKey::tab, {});
        default: return characterKey(byte);
    }
}

bool isParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

Key KeyDecoder::takeKey() {
    const Key key = keys.front();
    keys.pop_front();
    return key;
}

void KeyDecoder::emitNamed(std::optional<NamedKey> name, KeyModifiers held) {
    if (!name) return;  // Unknown sequences are dropped.
    keys.push_back(pcKey(*name, held));
}

std::string KeyDecoder::takeReply() {
    std::string reply = std::move(replies.front());
    replies.pop_front();
    return reply;
}

void KeyDecoder::timeout() {
    if (state == State::escape) emitNamed(NamedKey::escape);
    state = State::ground;
}

void KeyDecoder::begin(State next, std::uint8_t introducer) {
    state = next;
    keep(introducer);
}

// Only the first kMaxSequenceLength bytes are kept, so that an endless sequence takes no memory.
void KeyDecoder::keep(std::uint8_t byte) {
    if (sequence.size() < kMaxSequenceLength) {
        sequence.push_back(static_cast<char>(byte));
    } else {
        overlong = true;
    }
}

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state) {
        case State::ground:
            if (byte == 0) return;  // A NUL (Ctrl-@) would make the next key read as a scan code.
            if (byte == kEscape) {
                sequence.clear();
                overlong = false;
                broken = false;
                begin(State::escape, byte);
                return;
            }
            keys.push_back(keyOfByte(byte));
            return;
        case State::escape:
            switch (byte) {
                case '[': begin(State::controlSequence, byte); return;
                case 'O': begin(State::singleShift, byte); return;
                case ']':
                case 'P':
                case '_': begin(State::string, byte); return;
                default:
                    state = State::ground;
                    if (byte >= 'a' && byte <= 'z') {
                        keys.push_back(*altLetter(static_cast<char>(byte)));
                        return;
                    }
                    emitNamed(NamedKey::escape);
                    feed(byte);
                    return;
            }
        case State::singleShift:
            state = State::ground;
            emitNamed(keyOfLetter(static_cast<char>(byte)));
            return;
        case State::linuxFunction:  // The Linux console's F1-F5 are "CSI [ A" to "CSI [ E".
            state = State::ground;
            if (byte >= 'A' && byte <= 'E') emitNamed(functionKey(byte - 'A' + 1));
            return;
        case State::controlSequence:
            if (sequence == "\x1b[" && byte == '[') {
                state = State::linuxFunction;
                return;
            }
            if (isParameterOrIntermediate(byte)) {
                keep(byte);
                return;
            }
            if (isFinal(byte)) {
                state = State::ground;
                if (!overlong && !broken) finishControlSequence(static_cast<char>(byte));
                return;
            }
            // A byte that no sequence holds. A byte from 0x80 up comes in no key's sequence, and a
            // report of the terminal's comes whole: either is broken, and dropped with what follows
            // up to its final byte (or the timeout). In a key's sequence a control byte is a key typed
            // after a key cut off: the sequence is dropped and the byte taken as a key. An Esc always
            // begins a sequence of its own.
            if (byte != kEscape && (byte >= 0x80 || isReport())) {
                broken = true;
                return;
            }
            state = State::ground;
            feed(byte);
            return;
        case State::string:
            if (byte == kEscape) {
                state = State::stringEscape;
            } else if (byte == kBell && sequence[1] == ']') {
                state = State::ground;  // An OSC string may end at BEL.
            } else {
                keep(byte);
            }
            return;
        case State::stringEscape:
            if (byte == '\\') {
                state = State::ground;
                finishString();
                return;
            }
            // Esc and no ST: the string is cut off there, and the Esc begins what follows.
            state = State::ground;
            feed(kEscape);
            feed(byte);
            return;
    }
}

void KeyDecoder::addReply() {
    if (replies.size() == kMaxReplies) replies.pop_front();
    replies.push_back(sequence);
}

// Of the strings, only the kitty graphics replies are kept; the rest are dropped.
void KeyDecoder::finishString() {
    if (overlong || !sequence.starts_with("\x1b_G")) return;
    sequence += "\x1b\\";
    addReply();
}

// A private marker (< = > ?) after the CSI: keys never carry one.
bool KeyDecoder::isReport() const { return sequence.size() > 2 && sequence[2] >= '<' && sequence[2] <= '?'; }

void KeyDecoder::finishControlSequence(char finalByte) {
    const bool isPrivate = sequence.size() > 2 && sequence[2] == '?';
    if (finalByte == 't' || (isPrivate && (finalByte == 'c' || finalByte == 'S'))) {
        sequence.push_back(finalByte);
        addReply();
        return;
    }
    const std::string parameters = sequence.substr(2);
    const KeyModifiers held = modifiersOf(parameters);
    if (finalByte == '~') {
        emitNamed(keyOfTildeNumber(std::atoi(parameters.c_str())), held);
        return;
    }
    if (finalByte == 'Z') {
        emitNamed(NamedKey::tab, {true, held.control, held.alt});
        return;
    }
    emitNamed(keyOfLetter(finalByte), held);
}
