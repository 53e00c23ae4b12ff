#include "platform/web/page_keys.h"

#include <optional>

namespace {

// The named keys by KeyboardEvent.key.
struct DomName {
    std::string_view key;
    NamedKey name;
};

constexpr DomName kDomNames[] = {
    {"Enter", NamedKey::enter},
    {"Escape", NamedKey::escape},
    {"Backspace", NamedKey::backspace},
    {"Tab", NamedKey::tab},
    {"ArrowUp", NamedKey::up},
    {"ArrowDown", NamedKey::down},
    {"ArrowLeft", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"Home", NamedKey::home},
    {"End", NamedKey::end},
    {"PageUp", NamedKey::pageUp},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},
    {"F12", NamedKey::f12},
};

std::optional<NamedKey> namedKeyFor(std::string_view key) {
    for (const DomName& dom : kDomNames) {
        if (dom.key == key) return dom.name;
    }
    return std::nullopt;
}

// The digit of a keypad key ("Numpad7"), or 0.
char keypadDigit(std::string_view code) {
    const std::string_view numpad = "Numpad";
    if (code.size() != numpad.size() + 1 || code.substr(0, numpad.size()) != numpad) return 0;
    const char digit = code.back();
    return digit >= '0' && digit <= '9' ? digit : 0;
}

// The letter of a press with Alt: the one typed, or where Alt makes the layout type another
// character (Option on a Mac), the letter on the key ("KeyF").
char letterOf(const pageKeys::KeyEvent& event) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (event.key.size() == 1 && isLetter(event.key[0])) return event.key[0];
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key" && isLetter(event.code[3])) return event.code[3];
    return 0;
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

std::vector<Key> keysFor(const KeyEvent& event) {
    if (event.meta) return {};
    const bool altGraph = event.control && event.alt;
    const bool shortcut = (event.control || event.alt) && !altGraph;
    if (const char digit = keypadDigit(event.code); digit != 0) {
        if (shortcut) return {};
        return {characterKey(static_cast<std::uint8_t>(digit))};
    }
    if (const std::optional<NamedKey> name = namedKeyFor(event.key)) {
        return {pcKey(*name, {event.shift, event.control, event.alt})};
    }
    if (event.alt && !event.control) {
        if (const char letter = letterOf(event); letter != 0) return {*altLetter(letter)};
    }
    if (shortcut || !isOneCharacter(event.key)) return {};
    std::vector<Key> keys;
    for (const char c : event.key) keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
    return keys;
}

}  // namespace pageKeys
