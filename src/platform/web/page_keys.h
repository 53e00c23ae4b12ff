#pragma once

#include <string_view>
#include <vector>

#include "platform/key.h"

// The page's keys as the same keys as the terminal's, decided here in plain C++ so that the mapping
// is tested natively; the page's script only hands over what a keydown event says.
namespace pageKeys {

// What a KeyboardEvent says about one key press.
struct KeyEvent {
    std::string_view code;  // The physical key: "KeyA", "Numpad7", "ArrowUp".
    std::string_view key;   // What it means on the user's layout: "a", "7", "End", "ArrowUp".
    bool control, alt, meta;
    bool shift = false;
};

// The keys of a key press: a character's own bytes (UTF-8) as characters, the named keys (Enter,
// Backspace, Esc, Tab, cursor and function keys) with the modifiers held, and Alt with a letter.
// The keypad's digits always give digits, whatever NumLock says, since the keypad points at the
// grid. None for a key that is the browser's: a lone modifier, a dead key, anything held with
// Meta, and other characters held with Control or Alt (Control with Alt is AltGr on some systems
// and types its character).
std::vector<Key> keysFor(const KeyEvent& event);

}  // namespace pageKeys
