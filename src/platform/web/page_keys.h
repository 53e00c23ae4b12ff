#pragma once

#include <string>
#include <string_view>

// The page's keys as the same one-byte codes as the terminal's, decided here in plain C++ so that
// the mapping is tested natively; the page's script only hands over what a keydown event says.
namespace pageKeys {

// What a KeyboardEvent says about one key press.
struct KeyEvent {
    std::string_view code;  // The physical key: "KeyA", "Numpad7", "ArrowUp".
    std::string_view key;   // What it means on the user's layout: "a", "7", "End", "ArrowUp".
    bool control, alt, meta;
};

// The codes of a key press: a character's own bytes (UTF-8), Enter 13, Backspace 8, Esc 27, Tab 9,
// cursor and function keys 0 and their scan code. The keypad's digits always give digits, whatever
// NumLock says, since the keypad points at the grid. Empty for a key that is the browser's: a lone
// modifier, a dead key, and shortcuts held with Control, Alt or Meta (Control with Alt is AltGr on
// some systems and types its character).
std::string codesForKey(const KeyEvent& event);

}  // namespace pageKeys
