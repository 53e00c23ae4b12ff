#pragma once

#include <string>

#include "platform/prompt.h"

// The page's buttons for the prompt the program waits at: one line per button, "key TAB shown TAB
// what it does", where key is what the button sends as KeyboardEvent.key names it ("m", "4", " ",
// "Enter") and shown is the key as labels show it ("M", "Space"). A run of digit keys (1 to 9)
// comes as one line "digit TAB digit" for each, in keypad order, for the page to lay out as a
// keypad.
std::string pageButtons(const Prompt& prompt);
