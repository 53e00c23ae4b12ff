#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/status_line.h"
#include "platform/text_screen.h"

// The page's buttons: for what the program waits for, the keys that mean something there, each a
// button labelled with its key first that sends exactly that key.
namespace pageControls {

// What the program waits for, as far as the buttons go.
enum class Screen {
    anyKey,  // The banner, a shown tree: any key goes on.
    textMenu,
    graphics,
    autoEvolving,  // A: any key stops it.
    optionsMenu,
    paletteMenu,
    mutationMenu,
    fileName,  // The file-name prompt: a line is typed.
};

// What the program waits for, from its status (graphics mode) and the text screen's last lines
// (the banner, the menus and the prompt, which are fixed lines of text).
Screen screenOf(const Status& status, const TextScreen& text);

// The buttons of a screen for the page, given the mutation type that M would use (as the status
// has it): one line per button, "key TAB shown TAB what it does", where key is what the button
// sends as KeyboardEvent.key names it ("m", "4", " ", "Enter"). Lines without the third part are
// the digits, in keypad order, for the page to lay out as a keypad.
using Buttons = std::function<std::string(Screen screen, std::int32_t mutationType)>;

}  // namespace pageControls
