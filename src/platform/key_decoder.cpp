#include "platform/key_decoder.h"

#include <cstdlib>

namespace {

constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kBackspace = 8;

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

void KeyDecoder::emitExtended(std::uint8_t code) {
    if (code == 0) return;  // Unknown sequences are dropped.
    keys.push_back(0);
    keys.push_back(code);
}

void KeyDecoder::timeout() {
    if (sequence.size() == 1) keys.push_back(kEscape);
    sequence.clear();
}

void KeyDecoder::feed(std::uint8_t byte) {
    if (sequence.empty()) {
        if (byte == 0) return;  // A NUL (Ctrl-@) would make the next key read as a scan code.
        if (byte == kEscape) {
            sequence.push_back(static_cast<char>(byte));
        } else {
            keys.push_back(byte == kDelete ? kBackspace : byte);
        }
        return;
    }
    if (sequence.size() == 1) {
        if (byte == '[' || byte == 'O') {
            sequence.push_back(static_cast<char>(byte));
            return;
        }
        keys.push_back(kEscape);
        sequence.clear();
        feed(byte);
        return;
    }
    if (sequence[1] == 'O') {
        sequence.clear();
        emitExtended(scanCodeOfLetter(static_cast<char>(byte)));
        return;
    }
    // CSI: the Linux console's F1-F5 are "CSI [ A" to "CSI [ E".
    if (sequence == "\x1b[[") {
        sequence.clear();
        if (byte >= 'A' && byte <= 'E') emitExtended(static_cast<std::uint8_t>(scanCode::f1 + (byte - 'A')));
        return;
    }
    if (sequence == "\x1b[" && byte == '[') {
        sequence.push_back('[');
        return;
    }
    if (isParameterOrIntermediate(byte)) {
        sequence.push_back(static_cast<char>(byte));
        if (sequence.size() > kMaxSequenceLength) sequence.clear();
        return;
    }
    if (isFinal(byte)) {
        finishControlSequence(static_cast<char>(byte));
        return;
    }
    // A control byte inside a sequence: the sequence is broken; drop it and take the byte as a key.
    sequence.clear();
    feed(byte);
}

void KeyDecoder::finishControlSequence(char finalByte) {
    const std::string parameters = sequence.substr(2);
    sequence.clear();
    if (finalByte == '~') {
        emitExtended(scanCodeOfTildeNumber(std::atoi(parameters.c_str())));
        return;
    }
    emitExtended(scanCodeOfLetter(finalByte));
}
