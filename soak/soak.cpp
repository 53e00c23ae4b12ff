// Long runs: breeding generations with the parent chosen from the random source, as the automatic
// loop does, first without drawing, then drawing every grid into the headless adapter. Checks that
// every node is accounted for and reports speed, the largest tree and the peak memory.
//
// Usage: zorvane_soak [GENERATIONS [DRAWN-GENERATIONS]]   (defaults 1,000,000 and 10,000)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/random.h"
#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"
#include "workspace/breeding.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

struct Shape {
    std::int32_t nodes = 0;
    std::int32_t depth = 0;
};

Shape measure(const Tree& tree) {
    Shape shape;
    std::vector<std::pair<const Node*, std::int32_t>> pending{{tree.root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        ++shape.nodes;
        shape.depth = std::max(shape.depth, depth);
        if (node->arity() == 1) pending.emplace_back(static_cast<const UnaryNode*>(node)->child, depth + 1);
        if (node->arity() == 2) {
            pending.emplace_back(static_cast<const BinaryNode*>(node)->left, depth + 1);
            pending.emplace_back(static_cast<const BinaryNode*>(node)->right, depth + 1);
        }
    }
    return shape;
}

// Runs the generations and checks the node balance; false when nodes went missing or leaked.
bool run(const char* label, long generations, bool draw) {
    ScriptedPlatform machine;
    // The test double keeps every poll's timeout for the tests to read; here that would be most of
    // the peak memory measured.
    machine.keys.keepTimeouts(false);
    const std::int64_t before = Node::liveCount();
    Shape largest;
    bool balanced = true;
    const auto start = std::chrono::steady_clock::now();
    {
        Workspace workspace(machine.services());
        seedRandom(20261222);
        for (std::int32_t slot = 1; slot <= 9; ++slot) {
            workspace.slot(slot) = std::make_unique<Tree>();
            BuildFaults faults;
            workspace.tree(slot).growTree(faults);
            printFaults(machine.console, faults);
        }
        if (draw) setVideoMode(workspace.video, kMode640x480);
        for (long generation = 0; generation < generations; ++generation) {
            breedFromSelected(workspace);
            if (draw) drawGrid(workspace);
            workspace.selected = 1 + nextRandom() % 9;
            if (generation % 1000 != 0 && generation + 1 != generations) continue;
            std::int64_t inTrees = 0;
            for (std::int32_t slot = 1; slot <= 9; ++slot) {
                const Shape shape = measure(workspace.tree(slot));
                inTrees += shape.nodes + 9;  // The expression, its root holder and nine prototypes.
                if (shape.nodes > largest.nodes) largest.nodes = shape.nodes;
                if (shape.depth > largest.depth) largest.depth = shape.depth;
            }
            if (Node::liveCount() - before != inTrees) balanced = false;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (Node::liveCount() != before) balanced = false;
    std::printf("%s: %ld generations in %.1f s, %.0f generations/s, largest tree %d nodes, deepest %d levels, %s\n",
                label, generations, seconds, static_cast<double>(generations) / seconds, largest.nodes, largest.depth,
                balanced ? "every node released" : "NODES UNACCOUNTED FOR");
    return balanced;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // Each report as soon as it is made.
    const long generations = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long drawn = argc > 2 ? std::atol(argv[2]) : 10000;
    const bool ok = run("breeding", generations, false) && run("breeding and drawing", drawn, true);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    std::printf("%s\n", ok ? "soak: passed" : "soak: FAILED");
    return ok ? 0 : 1;
}
