#include "workspace/status_report.h"

#include "platform/platform.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

void reportStatus(const Workspace& workspace, bool autoEvolving) {
    Status status;
    status.graphics = workspace.screenMode == ScreenMode::graphics;
    status.view = workspace.view;
    status.autoEvolving = autoEvolving;
    status.selected = workspace.selected;
    status.paletteKind = static_cast<std::int32_t>(workspace.paletteKind);
    status.mutationType = static_cast<std::int32_t>(workspace.mutationType);
    status.written = workspace.written;
    if (status.view == StatusView::grid) status.selectedCell = gridCell(workspace.selected);
    platform().status->report(status);
}
