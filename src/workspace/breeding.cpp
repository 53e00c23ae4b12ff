#include "workspace/breeding.h"

#include "core/random.h"
#include "platform/platform.h"
#include "workspace/graphics_commands.h"
#include "workspace/status_report.h"
#include "workspace/workspace.h"

void mutateSelected(Workspace& workspace) {
    Tree& tree = workspace.tree(workspace.selected);
    switch (workspace.mutationType) {
        case MutationType::breed: breedFromSelected(workspace); return;
        case MutationType::random: tree.mutateRandom(); return;
        case MutationType::point: tree.mutatePoint(); return;
        case MutationType::add: tree.mutateAdd(); return;
        case MutationType::subtract: tree.mutateSubtract(); return;
    }
}

void breedFromSelected(Workspace& workspace) {
    std::swap(workspace.slot(workspace.selected), workspace.slot(5));
    workspace.selected = 5;
    const Tree& parent = workspace.tree(5);
    for (const std::int32_t number : {1, 2, 3, 4, 6, 7, 8, 9}) {
        workspace.slot(number).reset();
        workspace.slot(number) = std::make_unique<Tree>();
        workspace.tree(number).copyTree(parent.root);
        workspace.tree(number).mutateRandom();
    }
}

// Between generations the keyboard keeps the finished grid in sight for its dwell, if any, waiting
// for the key that ends the loop.
void autoEvolve(Workspace& workspace) {
    reportStatus(workspace, {}, true);
    bool stop = platform().keyboard->keyWaiting();
    while (!stop) {
        breedFromSelected(workspace);
        drawGrid(workspace);
        workspace.selected = 1 + nextRandom() % 9;
        reportStatus(workspace, {}, true);
        stop = platform().keyboard->keyWaitingAfterDwell();
    }
    platform().keyboard->waitKey();
    returnToTextMode(workspace);
}
