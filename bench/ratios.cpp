#include "ratios.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "a_loop.h"
#include "frames.h"
#include "machine_load.h"
#include "paired_ratio.h"
#include "picture/kernel_sets.h"
#include "picture/video.h"
#include "platform/posix/stdin_reader.h"
#include "platform/scripted/scripted_platform.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

volatile std::int64_t sink;  // Keeps the sums, so that no frame is optimised away.

std::function<void()> frames(bench::TreeSet set, std::int64_t (*area)(const Tree&, std::int32_t, std::int32_t),
                             std::int32_t width, std::int32_t height) {
    return [=] {
        for (const auto& tree : bench::trees(set)) sink = sink + area(*tree, width, height);
    };
}

std::function<void()> fusedFrames() {
    return [] {
        for (std::size_t i = 0; i < bench::trees(bench::TreeSet::sixtyOne).size(); ++i)
            sink = sink + bench::fusedArea(i, 640, 480);
    };
}

std::function<void()> limitFrames(bench::TreeSet set, const std::vector<bench::GeneratedForm>& forms) {
    return [=] {
        for (std::size_t i = 0; i < forms.size(); ++i) sink = sink + bench::limitArea(set, forms[i], i, 640, 480);
    };
}

// For each tree of set, the generated form that computes it faster here, timed side by side; the
// ratios, tables over lanes, into tablesOverLanes.
std::vector<bench::GeneratedForm> fasterForms(bench::TreeSet set, std::vector<double>& tablesOverLanes) {
    using bench::GeneratedForm;
    std::vector<GeneratedForm> forms;
    for (std::size_t i = 0; i < bench::trees(set).size(); ++i) {
        const PairedRatio ratio = measurePairedRatio(
            [&] { sink = sink + bench::limitArea(set, GeneratedForm::tables, i, 640, 480); },
            [&] { sink = sink + bench::limitArea(set, GeneratedForm::lanes, i, 640, 480); }, 11, 0.01);
        tablesOverLanes.push_back(ratio.median);
        forms.push_back(ratio.median <= 1 ? GeneratedForm::tables : GeneratedForm::lanes);
    }
    return forms;
}

// The tape's time over the chosen generated form's for each tree of set alone.
void printPerTree(bench::TreeSet set, const std::vector<bench::GeneratedForm>& forms) {
    std::printf("    per tree:");
    const auto& trees = bench::trees(set);
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const Tree& tree = *trees[i];
        const PairedRatio ratio =
            measurePairedRatio([&] { sink = sink + bench::compiledArea(tree, 640, 480); },
                               [&] { sink = sink + bench::limitArea(set, forms[i], i, 640, 480); }, 11, 0.01);
        std::printf(" %.2f", ratio.median);
    }
    std::printf("\n");
}

// Watches the machine from one line to the next: each line's ratio is measured in between.
MachineLoad sinceLastLine;

void print(const char* label, const PairedRatio& ratio, const char* overName, const char* underName) {
    std::printf("%s: %.2f\n", label, ratio.median);
    std::printf("    %d pairs, quartiles %.2f to %.2f; per run %s %.3f ms, %s %.3f ms; %s\n", ratio.pairs,
                ratio.lowerQuartile, ratio.upperQuartile, overName, ratio.overSeconds * 1e3, underName,
                ratio.underSeconds * 1e3, sinceLastLine.describe().c_str());
    sinceLastLine = MachineLoad();
}

// The tape against generated straight-line code built for this machine at the width of the tape's
// widest kernels, in the faster of the two generated forms tree by tree, then tree by tree: where a
// fused loop has to compute blocks again in exact division, the tape divides again only the one
// instruction's block.
void printLimit(const char* label, bench::TreeSet set) {
    using bench::GeneratedForm;
    std::vector<double> tablesOverLanes;
    const std::vector<GeneratedForm> forms = fasterForms(set, tablesOverLanes);
    sinceLastLine = MachineLoad();
    print(label, measurePairedRatio(frames(set, bench::compiledArea, 640, 480), limitFrames(set, forms), 31, 0.03),
          "tape", "generated");
    printPerTree(set, forms);
    std::printf("    generated tables / lanes per tree:");
    for (const double ratio : tablesOverLanes) std::printf(" %.2f", ratio);
    std::printf("\n");
    const std::vector<GeneratedForm> allTables(forms.size(), GeneratedForm::tables);
    const std::vector<GeneratedForm> allLanes(forms.size(), GeneratedForm::lanes);
    const PairedRatio whole = measurePairedRatio(limitFrames(set, allTables), limitFrames(set, allLanes), 15, 0.03);
    std::printf("    generated tables / lanes, the whole set: %.2f (%.3f ms / %.3f ms)\n", whole.median,
                whole.overSeconds * 1e3, whole.underSeconds * 1e3);
    sinceLastLine = MachineLoad();
}

// The grid as P draws it, on a headless machine.
class GridDrawing {
public:
    GridDrawing() {
        const auto& set = bench::trees(bench::TreeSet::sixtyOne);
        for (std::int32_t slot = 1; slot <= 9; ++slot) {
            workspace.slot(slot) = std::make_unique<Tree>();
            printFaults(machine.console, workspace.tree(slot).copyTree(set[static_cast<std::size_t>(slot - 1)]->root));
        }
        setVideoMode(workspace.video, kMode640x480);
    }
    void draw() { drawGrid(workspace); }

private:
    ScriptedPlatform machine;
    Workspace workspace{machine.services()};
};

}  // namespace

void printRatios() {
    using bench::TreeSet;
    std::printf("Ratios: the median of per-pair ratios, the two sides timed alternately in this run\n");
    std::printf("The tape runs the %s kernels (ZORVANE_ISA chooses another)\n", kernelSetInUse().c_str());
    sinceLastLine = MachineLoad();
    if (!bench::fusedKernelsEqualEvaluate()) {
        std::printf("fused kernels differ from evaluate: no limit line\n");
    } else {
        printLimit("limit full-frame-61", TreeSet::sixtyOne);
        printLimit("limit bred-trees", TreeSet::bred);
        // The same generated code built with clones for AVX2 and the baseline, as the tape was before
        // it had kernels for AVX-512.
        print("fused-avx2 full-frame-61",
              measurePairedRatio(frames(TreeSet::sixtyOne, bench::compiledArea, 640, 480), fusedFrames(), 31, 0.03),
              "tape", "generated for AVX2");
    }
    print("speedup full-frame-61",
          measurePairedRatio(frames(TreeSet::sixtyOne, bench::referenceArea, 640, 480),
                             frames(TreeSet::sixtyOne, bench::compiledArea, 640, 480), 15, 0.03),
          "evaluate", "compiled");
    print("speedup grid-61",
          measurePairedRatio(frames(TreeSet::sixtyOne, bench::referenceArea, 200, 160),
                             frames(TreeSet::sixtyOne, bench::compiledArea, 200, 160), 15, 0.03),
          "evaluate", "compiled");
    print("speedup full-frame-mutated",
          measurePairedRatio(frames(TreeSet::mutated, bench::referenceArea, 640, 480),
                             frames(TreeSet::mutated, bench::compiledArea, 640, 480), 9, 0.03),
          "evaluate", "compiled");
    GridDrawing grid;
    print("draw-path-overhead grid-61",
          measurePairedRatio([&] { grid.draw(); }, frames(TreeSet::sixtyOne, bench::compiledArea, 200, 160), 31, 0.03),
          "draw path", "compiled");
    // Runs of the same twenty generations, with a poll at every key test as before and with at
    // most one a millisecond.
    constexpr int kGenerations = 20;
    ALoop pollEveryTest(0);
    ALoop pollEveryMillisecond(StdinReader::kPollIntervalMs);
    const PairedRatio keys = measurePairedRatio([&] { pollEveryTest.run(kGenerations); },
                                                [&] { pollEveryMillisecond.run(kGenerations); }, 31, 0.03);
    print("a-loop keyboard-speedup", keys, "a poll per key test", "a poll per millisecond");
    std::printf("a-loop generations-per-second: %.0f\n", kGenerations / keys.underSeconds);
}
