#pragma once

#include <cstdint>
#include <optional>

// One key press as a key source delivers it. A key that types a character gives that character
// (its scan code may be left 0: nothing reads it); a named key, one that makes no character,
// gives 0 and its scan code. The PC keyboard's two codes for it, 0 and then the scan code, are
// made in one place only, SourceKeyboard. {0, 0} is the code 0 alone, which only piped input
// gives: a NUL byte that no other byte follows at once, or that another NUL follows.
struct Key {
    std::uint8_t character;
    std::uint8_t scanCode;
    friend bool operator==(const Key&, const Key&) = default;
};

// The keys with a name of their own, which every backend maps its events into.
enum class NamedKey : std::uint8_t {
    enter,
    escape,
    backspace,
    tab,
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};
inline constexpr int kNamedKeyCount = static_cast<int>(NamedKey::f12) + 1;

// The modifier keys held with a key. On the PC Alt wins over Ctrl, and Ctrl over Shift.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// What the PC's keyboard gives for a named key with the modifiers held: Ctrl-Right is 0,116,
// Shift-F1 0,84, Alt-Backspace 0,14, Ctrl-Enter the character 10.
Key pcKey(NamedKey name, KeyModifiers held);

// Alt with a letter (either case): 0 and the scan code of the letter's key (Alt-A is 0,30);
// nothing for any other character.
std::optional<Key> altLetter(char letter);

// A key that types the character.
constexpr Key characterKey(std::uint8_t character) { return Key{character, 0}; }
