#include "workspace/commands.h"

#include "core/random.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/picture_export.h"
#include "workspace/status_report.h"
#include "workspace/text_commands.h"
#include "workspace/tree_file.h"
#include "workspace/workspace.h"

namespace {

// Nine new trees, grown in slot order; nothing is printed or redrawn.
void newTrees(Workspace& workspace) {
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

// Text-mode W keeps what it wrote, or why it could not, for the status line.
void writeTree(Workspace& workspace) {
    workspace.written.emplace();
    const FileResult result = writeTreeFile(workspace);
    workspace.written->push_back(writtenFile(workspace.filePath, result));
}

void runCommand(Workspace& workspace, Command command, std::uint8_t key) {
    switch (command) {
        case Command::none: return;
        case Command::selectTree: workspace.selected = key - '0'; return;
        case Command::mutate: mutateSelected(workspace); return;
        case Command::newTrees: newTrees(workspace); return;
        case Command::newSeed: seedRandom(static_cast<std::uint32_t>(workspace.platform.clock.hundredths())); return;
        case Command::quit: workspace.quit = true; return;
        case Command::displayTree: displayTree(workspace); return;
        case Command::enterGraphics: enterGraphicsMode(workspace); return;
        case Command::options: showOptions(workspace); return;
        case Command::writeTree: writeTree(workspace); return;
        case Command::autoEvolve: autoEvolve(workspace); return;
        case Command::drawFullScreen: drawFullScreen(workspace); return;
        case Command::drawGrid: drawGrid(workspace); return;
        case Command::returnToText: returnToTextMode(workspace); return;
        case Command::exportPicture: writeTargaFile(workspace); return;
    }
}

}  // namespace

void dispatchKey(Workspace& workspace, std::uint8_t key) {
    const Command command = commandFor(key, workspace.screenMode);
    const BeforeCommand before{workspace.selected, workspace.fileName};
    workspace.written.reset();
    if (command == Command::exportPicture) reportStatus(workspace, kExportingMessage);
    runCommand(workspace, command, key);
    reportStatus(workspace, commandMessage(command, workspace, before));
}
