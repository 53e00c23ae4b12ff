#pragma once

#include <cstdint>
#include <optional>

#include "platform/key.h"

// Window keys as the same keys as the terminal's. Printable characters come from text events, so
// the keyboard layout is respected; these give the keys that make no text, the named keys with
// the modifiers held, and Alt with a letter. The keypad's digits always give digits, whatever
// NumLock says, since the keypad points at the grid.
namespace sdlKeys {

// A key press and the character of a text event that the same press may also bring, which is
// dropped (0: none).
struct WindowKey {
    Key key;
    char textToDrop;
};

// The key for a key pressed (an SDL key code and the SDL modifier state), or none when its
// character comes as text.
std::optional<WindowKey> keyFor(std::int32_t keyCode, std::uint16_t modifiers);

// Whether a text event is the one that a key press said to drop: the same character, in either
// case (Alt with Shift and a letter types the capital).
bool isDroppedText(char textToDrop, const char* text);

}  // namespace sdlKeys
