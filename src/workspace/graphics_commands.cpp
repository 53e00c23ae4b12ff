#include "workspace/graphics_commands.h"

#include "core/keypad_grid.h"
#include "picture/palette.h"
#include "picture/render.h"
#include "picture/video.h"
#include "workspace/workspace.h"

namespace {
// The cell at position `cell` of the grid, counted row after row from the top left.
PictureRect cellAt(std::int32_t cell) {
    using namespace keypadGrid;
    const std::int32_t x0 = (cell % kColumns) * kCellWidth;
    const std::int32_t y0 = (cell / kColumns) * kCellHeight;
    return {x0, y0, x0 + kCellWidth, y0 + kCellHeight};
}
}  // namespace

PictureRect gridCell(std::int32_t number) {
    std::int32_t cell = 0;
    while (keypadGrid::kOrder[cell] != number) ++cell;
    return cellAt(cell);
}

void enterGraphicsMode(Workspace& workspace) {
    workspace.platform.console.write("You selected graphics mode\n");
    workspace.platform.console.flush();
    setVideoMode(workspace.video, workspace.videoMode);
    workspace.screenMode = ScreenMode::graphics;
    workspace.view = StatusView::blank;
    loadPalette(workspace.platform.video, workspace.paletteKind);
}

void returnToTextMode(Workspace& workspace) {
    setVideoMode(workspace.video, kTextMode);
    workspace.screenMode = ScreenMode::text;
}

void drawFullScreen(Workspace& workspace) {
    workspace.view = StatusView::fullScreen;
    drawTree(workspace.tree(workspace.selected), 0, 0, 640, 480, workspace.video, workspace.platform.keyboard);
}

void drawGrid(Workspace& workspace) {
    workspace.view = StatusView::grid;
    for (std::int32_t cell = 0; cell < keypadGrid::kColumns * keypadGrid::kRows; ++cell) {
        const PictureRect area = cellAt(cell);
        drawTree(workspace.tree(keypadGrid::kOrder[cell]), area.x0, area.y0, area.x1, area.y1, workspace.video,
                 workspace.platform.keyboard);
    }
}
