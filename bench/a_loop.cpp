#include "a_loop.h"

#include <unistd.h>

#include "core/random.h"
#include "frames.h"
#include "picture/video.h"
#include "platform/display.h"
#include "platform/posix/pipe_key_source.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/source_keyboard.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

// A pipe into which nothing is written; its write end stays open, so that input never ends.
struct QuietPipe {
    QuietPipe() {
        if (::pipe(ends) != 0) ends[0] = ends[1] = -1;
    }
    ~QuietPipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int ends[2];
};

}  // namespace

struct ALoop::Machine {
    explicit Machine(int pollIntervalMs)
        : keys(pipe.ends[0], pollIntervalMs), keyboard(keys, display, scripted.console, scripted.clock) {}
    QuietPipe pipe;
    ScriptedPlatform scripted;
    PipeKeySource keys;
    NullDisplay display;
    SourceKeyboard keyboard;
};

ALoop::ALoop(int pollIntervalMs) : machine(std::make_unique<Machine>(pollIntervalMs)) {}

ALoop::~ALoop() = default;

void ALoop::run(int count) {
    ScriptedPlatform& s = machine->scripted;
    Workspace workspace(Platform{s.console, machine->keyboard, s.clock, s.files, s.adapter});
    const auto& set = bench::trees(bench::TreeSet::sixtyOne);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        workspace.slot(slot) = std::make_unique<Tree>();
        printFaults(s.console, workspace.tree(slot).copyTree(set[static_cast<std::size_t>(slot - 1)]->root));
    }
    seedRandom(1);
    setVideoMode(workspace.video, kMode640x480);
    for (int generation = 0; generation < count; ++generation) {
        breedFromSelected(workspace);
        drawGrid(workspace);
        workspace.selected = 1 + nextRandom() % 9;
    }
}
