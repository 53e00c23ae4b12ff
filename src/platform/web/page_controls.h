#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/status_line.h"
#include "platform/text_screen.h"

// The page's buttons: for what the program waits for, the keys that mean something there, each a
// button labelled with its key first that sends exactly that key. The page's keys table is made
// from the same rows.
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

struct Control {
    std::string_view key;    // What the button sends, as KeyboardEvent.key names it: "m", "4", " ".
    std::string_view shown;  // The key as labelled: "M", "1-9", "Space".
    std::string_view label;  // What it does: "breed", "grid".
};

// What the program waits for, from its status (graphics mode) and the text screen's last lines
// (the banner, the menus and the prompt, which are fixed lines of text).
Screen screenOf(const Status& status, const TextScreen& text);

// The controls of a screen. The nine digits are one row, with the key "1-9".
std::span<const Control> controlsOf(Screen screen);

// The buttons of a screen for the page: one line per button, "key TAB shown TAB label". M is
// labelled for the mutation type that it would use; the digits come one by one in keypad order
// (7 8 9 / 4 5 6 / 1 2 3), with no label, for the page to lay out as a keypad.
std::string controlsText(Screen screen, std::int32_t mutationType);

// The page's keys table: for each screen a line "= title", then a line "shown TAB label" for each
// of its controls.
std::string keysTable();

}  // namespace pageControls
