#include "workspace/graphics_commands.h"

#include "core/keypad_grid.h"
#include "picture/palette.h"
#include "picture/render.h"
#include "picture/video.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

void enterGraphicsMode(Workspace& workspace) {
    console().write("You selected graphics mode\n");
    console().flush();
    setVideoMode(workspace.videoMode);
    workspace.screenMode = Workspace::kGraphicsScreen;
    switch (workspace.paletteKind) {
        case 1: loadFourColourPalette(); break;
        case 2: loadGreyPalette(); break;
        case 3: loadRgbPalette(); break;
        default: break;
    }
}

void returnToTextMode(Workspace& workspace) {
    setVideoMode(kTextMode);
    workspace.screenMode = Workspace::kTextScreen;
}

void drawFullScreen(Workspace& workspace) { drawTree(workspace.tree(workspace.selected), 0, 0, 640, 480); }

void drawGrid(Workspace& workspace) {
    using namespace keypadGrid;
    for (std::int32_t cell = 0; cell < kColumns * kRows; ++cell) {
        const std::int32_t x0 = (cell % kColumns) * kCellWidth;
        const std::int32_t y0 = (cell / kColumns) * kCellHeight;
        drawTree(workspace.tree(kOrder[cell]), x0, y0, x0 + kCellWidth, y0 + kCellHeight);
    }
}
