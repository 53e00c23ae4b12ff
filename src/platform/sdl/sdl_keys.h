#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Window keys as the same one-byte codes as the terminal's. Printable characters come from text
// events, so the keyboard layout is respected; these give the keys that make no text. The keypad's
// digits always give digits, whatever NumLock says, since the keypad points at the grid.
namespace sdlKeys {

// The codes for a key pressed (an SDL key code), or none when its character comes as text.
std::string codesForKey(std::int32_t keyCode);

// Whether the key is a keypad digit, whose text event (with NumLock on) repeats the digit.
bool isKeypadDigit(std::int32_t keyCode);

}  // namespace sdlKeys
