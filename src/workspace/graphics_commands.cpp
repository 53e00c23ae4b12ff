#include "workspace/graphics_commands.h"

#include "picture/palette.h"
#include "picture/render.h"
#include "picture/video.h"
#include "platform/platform.h"
#include "workspace/workspace.h"

namespace {
constexpr std::int32_t kCellWidth = 200;
constexpr std::int32_t kCellHeight = 160;
}  // namespace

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
    constexpr std::int32_t kKeypadOrder[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    for (std::int32_t cell = 0; cell < 9; ++cell) {
        const std::int32_t x0 = (cell % 3) * kCellWidth;
        const std::int32_t y0 = (cell / 3) * kCellHeight;
        drawTree(workspace.tree(kKeypadOrder[cell]), x0, y0, x0 + kCellWidth, y0 + kCellHeight);
    }
}
