#include "workspace/commands.h"

#include "core/random.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/picture_export.h"
#include "workspace/status_report.h"
#include "workspace/text_commands.h"
#include "workspace/tree_file.h"
#include "workspace/workspace.h"

namespace command {

void selectTree(Workspace& workspace, std::uint8_t key) { workspace.selected = key - '0'; }

void mutate(Workspace& workspace, std::uint8_t) { mutateSelected(workspace); }

// Nine new trees, grown in slot order; nothing is printed or redrawn.
void newTrees(Workspace& workspace, std::uint8_t) {
    Console& console = workspace.platform.console;
    console.flush();
    for (std::int32_t number = 1; number <= 9; ++number) {
        workspace.slot(number).reset();
        workspace.slot(number) = std::make_unique<Tree>();
        BuildFaults faults;
        workspace.tree(number).growTree(faults);
        printFaults(console, faults);
    }
}

void newSeed(Workspace& workspace, std::uint8_t) {
    seedRandom(static_cast<std::uint32_t>(workspace.platform.clock.hundredths()));
}

void quit(Workspace& workspace, std::uint8_t) { workspace.quit = true; }

void displayTree(Workspace& workspace, std::uint8_t) { ::displayTree(workspace); }

void enterGraphics(Workspace& workspace, std::uint8_t) { enterGraphicsMode(workspace); }

void options(Workspace& workspace, std::uint8_t) { showOptions(workspace); }

// Text-mode W keeps what it wrote, or why it could not, for the status line.
void writeTree(Workspace& workspace, std::uint8_t) {
    workspace.written.emplace();
    const FileResult result = writeTreeFile(workspace);
    workspace.written->push_back(writtenFile(workspace.filePath, result));
}

void autoEvolve(Workspace& workspace, std::uint8_t) { ::autoEvolve(workspace); }

void drawFullScreen(Workspace& workspace, std::uint8_t) { ::drawFullScreen(workspace); }

void drawGrid(Workspace& workspace, std::uint8_t) { ::drawGrid(workspace); }

void returnToText(Workspace& workspace, std::uint8_t) { returnToTextMode(workspace); }

// The line names the diagonal that W draws while it writes the image.
void exportPicture(Workspace& workspace, std::uint8_t) {
    reportStatus(workspace, kExportingMessage);
    writeTargaFile(workspace);
}

}  // namespace command

void dispatchKey(Workspace& workspace, std::uint8_t key) {
    const CommandRow* const row = commandFor(key, workspace.screenMode);
    const BeforeCommand before{workspace.selected, workspace.fileName};
    workspace.written.reset();
    if (row != nullptr) row->action(workspace, key);
    const bool reports = row != nullptr && row->report != nullptr;
    reportStatus(workspace, reports ? row->report(workspace, before) : StatusMessage{});
}
