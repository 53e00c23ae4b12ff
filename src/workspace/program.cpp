#include "workspace/program.h"

#include "core/random.h"
#include "picture/video.h"
#include "workspace/commands.h"
#include "workspace/prompts.h"
#include "workspace/status_report.h"
#include "workspace/workspace.h"

namespace {
constexpr int kExitStatus = 1;

constexpr const char* kBanner[] = {
    "\nWelcome to Zorvane!\n",
    "Pictures bred from random expressions of X and Y.\n",
    "Choose the one you like and it fathers the next eight.\n",
    "Look for other Quonta products coming to stores near you.\n",
    "Written by the Zorvane developers.\n",
};

constexpr const char* kTextMenu[] = {
    "\nText Menu\n", "---- ----\n",         "Change to (G)raphics Mode\n", "(N)ew Trees\n",   "New (R)andom seed\n",
    "(O)ptions\n",   "(D)isplay Tree(s)\n", "(W)rite out tree to file\n",  "(M)utate Tree\n", "(Q)uit\n",
};
}  // namespace

void startUp(Workspace& workspace) {
    Console& console = workspace.platform.console;
    for (const char* line : kBanner) console.write(line);
    console.write("Press any key to continue");
    console.endLine();
    awaitKey(workspace, goOnPrompt());

    const std::int32_t seed = workspace.platform.clock.hundredths();
    seedRandom(static_cast<std::uint32_t>(seed));
    console.write("Random Seed=");
    console.writeNumber(seed);
    console.endLine();

    console.write("Initializing seed trees...");
    console.flush();
    for (std::int32_t number = 1; number <= 9; ++number) {
        workspace.slot(number) = std::make_unique<Tree>();
        BuildFaults faults;
        workspace.tree(number).growTree(faults);
        printFaults(console, faults);
    }
    console.write("Done.\n");
}

void runCommandLoop(Workspace& workspace) {
    Console& console = workspace.platform.console;
    reportStatus(workspace);
    while (!workspace.quit) {
        if (workspace.screenMode == ScreenMode::text) {
            for (const char* line : kTextMenu) console.write(line);
            console.flush();
        }
        dispatchKey(workspace, workspace.platform.keyboard.waitKey());
    }
}

void shutDown(Workspace& workspace) {
    Console& console = workspace.platform.console;
    for (auto& slot : workspace.trees) slot.reset();
    workspace.platform.video.setMode(kTextMode);
    console.write("\nThanks for using Zorvn.  Look for other Quonta software products coming soon.");
    console.endLine();
}

int runProgram(const Platform& services) {
    Workspace workspace(services);
    startUp(workspace);
    runCommandLoop(workspace);
    shutDown(workspace);
    return kExitStatus;
}
