#include "platform/web/page_keys.h"

#include <cstdint>

#include "platform/key_decoder.h"

namespace {

// A named key that makes no character, by KeyboardEvent.key: a control code of its own, or 0 and
// a scan code, as the terminal gives them.
struct NamedKey {
    std::string_view key;
    std::uint8_t code;
    bool extended;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, false},
    {"Backspace", 8, false},
    {"Escape", 27, false},
    {"Tab", 9, false},
    {"ArrowUp", scanCode::up, true},
    {"ArrowDown", scanCode::down, true},
    {"ArrowLeft", scanCode::left, true},
    {"ArrowRight", scanCode::right, true},
    {"Home", scanCode::home, true},
    {"End", scanCode::end, true},
    {"PageUp", scanCode::pageUp, true},
    {"PageDown", scanCode::pageDown, true},
    {"Insert", scanCode::insert, true},
    {"Delete", scanCode::del, true},
    {"F11", scanCode::f11, true},
    {"F12", scanCode::f12, true},
};

std::string extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

// "F1" to "F10" as 1 to 10, else 0.
int functionKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int number = 0;
    for (const char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 10 ? number : 0;
}

// Whether key is exactly one character in UTF-8, which is how KeyboardEvent.key names a key that types.
bool isOneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length == key.size();
}

}  // namespace

namespace pageKeys {

std::string codesForKey(const KeyEvent& event) {
    const bool altGraph = event.control && event.alt;
    if (event.meta || ((event.control || event.alt) && !altGraph)) return {};
    const std::string_view numpad = "Numpad";
    if (event.code.size() == numpad.size() + 1 && event.code.substr(0, numpad.size()) == numpad) {
        const char digit = event.code.back();
        if (digit >= '0' && digit <= '9') return std::string(1, digit);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.key != event.key) continue;
        return named.extended ? extended(named.code) : std::string(1, static_cast<char>(named.code));
    }
    if (const int number = functionKeyNumber(event.key); number != 0) {
        return extended(static_cast<std::uint8_t>(scanCode::f1 + number - 1));
    }
    if (isOneCharacter(event.key)) return std::string(event.key);
    return {};
}

}  // namespace pageKeys
