#pragma once

#include <memory>
#include <string_view>

#include "platform/terminal/picture_encoder.h"

// How a terminal shows the picture, best first. Chosen once at start from what the terminal says
// about itself and what its environment says, so that the choice is a value tested as a table,
// apart from the asking.
enum class TerminalPicture { kittyGraphics, sixel, halfBlocksTrueColour, halfBlocks256 };

struct TerminalTraits {
    std::string_view term;        // $TERM
    std::string_view colourTerm;  // $COLORTERM
    std::string_view requested;   // $ZORVANE_TERMINAL_GRAPHICS: sixel, kitty or blocks.
    bool kittyWindow = false;     // $KITTY_WINDOW_ID is set.
    bool multiplexer = false;     // Inside tmux or screen, which keep these protocols to themselves.
    bool answersKitty = false;    // The kitty graphics query was answered.
    bool answersSixel = false;    // The primary device attributes list 4.
    int colourRegisters = 0;      // Sixel colour registers; 0 when not told.
    bool knowsCellSize = false;   // The size of a cell in pixels is known.
};

// A requested protocol is used as it is asked for. Otherwise a pixel protocol needs the cell size
// to place the picture, and sixel needs a register for each of the 256 palette entries. The
// environment names kitty only outside tmux and screen, which pass on the variables of the
// terminal they run in but not its graphics.
TerminalPicture choosePicture(const TerminalTraits& traits);

// Whether the terminal is tmux or screen, from $TERM and whether $TMUX or $STY is set.
bool insideMultiplexer(std::string_view term, bool tmuxSet, bool screenSet);

std::unique_ptr<PictureEncoder> makePictureEncoder(TerminalPicture picture);
