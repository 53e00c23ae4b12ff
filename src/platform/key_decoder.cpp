#include "platform/key_decoder.h"

#include <cstdlib>

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kBell = 7;

// The scan code of a cursor or function key named by the final byte of a CSI or SS3 sequence, or 0.
std::uint8_t scanCodeOfLetter(char letter) {
    switch (letter) {
        case 'A': return scanCode::up;
        case 'B': return scanCode::down;
        case 'C': return scanCode::right;
        case 'D': return scanCode::left;
        case 'H': return scanCode::home;
        case 'F': return scanCode::end;
        case 'P': return scanCode::f1;
        case 'Q': return scanCode::f1 + 1;
        case 'R': return scanCode::f1 + 2;
        case 'S': return scanCode::f1 + 3;
        default: return 0;
    }
}

// The scan code of "CSI n ~", or 0.
std::uint8_t scanCodeOfTildeNumber(int n) {
    switch (n) {
        case 1:
        case 7: return scanCode::home;
        case 2: return scanCode::insert;
        case 3: return scanCode::del;
        case 4:
        case 8: return scanCode::end;
        case 5: return scanCode::pageUp;
        case 6: return scanCode::pageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return static_cast<std::uint8_t>(scanCode::f1 + n - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return static_cast<std::uint8_t>(scanCode::f1 + 5 + n - 17);
        case 23: return scanCode::f11;
        case 24: return scanCode::f12;
        default: return 0;
    }
}

bool isParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

std::uint8_t KeyDecoder::takeKey() {
    const std::uint8_t key = keys.front();
    keys.pop_front();
    return key;
}

std::string KeyDecoder::takeReply() {
    std::string reply = std::move(replies.front());
    replies.pop_front();
    return reply;
}

void KeyDecoder::emitExtended(std::uint8_t code) {
    if (code == 0) return;  // Unknown sequences are dropped.
    keys.push_back(0);
    keys.push_back(code);
}

void KeyDecoder::timeout() {
    if (state == State::escape) keys.push_back(kEscape);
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
                begin(State::escape, byte);
                return;
            }
            keys.push_back(byte == kDelete ? kBackspace : byte);
            return;
        case State::escape:
            switch (byte) {
                case '[': begin(State::controlSequence, byte); return;
                case 'O': begin(State::singleShift, byte); return;
                case ']':
                case 'P':
                case '_':
                case 'X':
                case '^': begin(State::string, byte); return;
                default:
                    keys.push_back(kEscape);
                    state = State::ground;
                    feed(byte);
                    return;
            }
        case State::singleShift:
            state = State::ground;
            emitExtended(scanCodeOfLetter(static_cast<char>(byte)));
            return;
        case State::linuxFunction:  // The Linux console's F1-F5 are "CSI [ A" to "CSI [ E".
            state = State::ground;
            if (byte >= 'A' && byte <= 'E') emitExtended(static_cast<std::uint8_t>(scanCode::f1 + (byte - 'A')));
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
            state = State::ground;
            if (isFinal(byte)) {
                if (!overlong) finishControlSequence(static_cast<char>(byte));
                return;
            }
            // A control byte inside a sequence: the sequence is broken; drop it and take the byte as a key.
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

void KeyDecoder::finishControlSequence(char finalByte) {
    const bool isPrivate = sequence.size() > 2 && sequence[2] == '?';
    if (finalByte == 't' || (isPrivate && (finalByte == 'c' || finalByte == 'S'))) {
        sequence.push_back(finalByte);
        addReply();
        return;
    }
    const std::string parameters = sequence.substr(2);
    if (finalByte == '~') {
        emitExtended(scanCodeOfTildeNumber(std::atoi(parameters.c_str())));
        return;
    }
    emitExtended(scanCodeOfLetter(finalByte));
}
