#include "workspace/breeding.h"

#include "core/random.h"
#include "workspace/graphics_commands.h"
#include "workspace/status_report.h"
#include "workspace/workspace.h"

namespace {
BuildFaults mutateByType(Tree& tree, MutationType type) {
    switch (type) {
        case MutationType::random: return tree.mutateRandom();
        case MutationType::point: return tree.mutatePoint();
        case MutationType::add: return tree.mutateAdd();
        case MutationType::subtract: return tree.mutateSubtract();
        case MutationType::breed: break;
    }
    return {};
}
}  // namespace

void mutateSelected(Workspace& workspace) {
    if (workspace.mutationType == MutationType::breed) {
        breedFromSelected(workspace);
        return;
    }
    printFaults(workspace.platform.console, mutateByType(workspace.tree(workspace.selected), workspace.mutationType));
}

void breedFromSelected(Workspace& workspace) {
    std::swap(workspace.slot(workspace.selected), workspace.slot(5));
    workspace.selected = 5;
    const Tree& parent = workspace.tree(5);
    for (const std::int32_t number : {1, 2, 3, 4, 6, 7, 8, 9}) {
        workspace.slot(number).reset();
        workspace.slot(number) = std::make_unique<Tree>();
        printFaults(workspace.platform.console, workspace.tree(number).copyTree(parent.root));
        printFaults(workspace.platform.console, workspace.tree(number).mutateRandom());
    }
}

// Between generations the keyboard keeps the finished grid in sight for its dwell, if any, waiting
// for the key that ends the loop.
void autoEvolve(Workspace& workspace) {
    reportStatus(workspace, {}, true);
    bool stop = workspace.platform.keyboard.keyWaiting();
    while (!stop) {
        breedFromSelected(workspace);
        drawGrid(workspace);
        workspace.selected = 1 + nextRandom() % 9;
        reportStatus(workspace, {}, true);
        stop = workspace.platform.keyboard.keyWaitingAfterDwell();
    }
    workspace.platform.keyboard.waitKey();
    returnToTextMode(workspace);
}
