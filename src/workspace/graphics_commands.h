#pragma once

#include <cstdint>

#include "platform/status_line.h"

struct Workspace;

// The cell of tree `number` (1 to 9) in the keypad grid of drawGrid.
PictureRect gridCell(std::int32_t number);

// G: enters the graphics mode and loads the palette that paletteKind names; draws nothing.
void enterGraphicsMode(Workspace& workspace);
// T: back to text mode; the command loop prints the menu on its next pass.
void returnToTextMode(Workspace& workspace);
// D in graphics mode: the selected tree on the whole 640 x 480 screen.
void drawFullScreen(Workspace& workspace);
// P: the nine trees in 200 x 160 cells laid out like a keypad (7 8 9 / 4 5 6 / 1 2 3), drawn in
// that order; columns 600 to 639 are left alone. A key cuts short only the cell being drawn.
void drawGrid(Workspace& workspace);
