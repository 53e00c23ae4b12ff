#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/var_values.h"
#include "picture/compiled_tree.h"
#include "picture/kernel_sets.h"
#include "tree/node.h"

// Compares compiled trees with evaluate pixel by pixel, with the kernels of every instruction set
// that the machine runs.

struct Area {
    std::int32_t firstX, width, firstY, height;
};
inline constexpr Area kFullScreen{-320, 640, -240, 480};
inline constexpr Area kCell{-100, 200, -80, 160};
inline constexpr Area kOdd{-22, 45, -10, 20};  // A width that leaves a tail after the vectors.

// The first pixel where the tree compiled with the kernels in use and evaluate disagree, as text;
// empty when none does.
inline std::string firstDifferenceInUse(const Node& root, const Area& area) {
    CompiledTree compiled(root, area.firstX, area.width, area.firstY, area.height);
    std::vector<std::int32_t> row(static_cast<std::size_t>(area.width));
    for (std::int32_t r = 0; r < area.height; ++r) {
        compiled.evaluateRow(r, row.data());
        for (std::int32_t c = 0; c < area.width; ++c) {
            varValues[0] = area.firstX + c;
            varValues[1] = area.firstY + r;
            const std::int32_t expected = root.evaluate();
            if (row[static_cast<std::size_t>(c)] != expected) {
                return "at X=" + std::to_string(varValues[0]) + " Y=" + std::to_string(varValues[1]) + ": " +
                       std::to_string(row[static_cast<std::size_t>(c)]) + " instead of " + std::to_string(expected);
            }
        }
    }
    return {};
}

// The same for the kernels of every instruction set that the machine runs, each named in its
// difference; the best set is in use again afterwards.
inline std::string firstDifference(const Node& root, const Area& area) {
    std::string difference;
    for (const std::string& set : runnableKernelSets()) {
        useKernelSet(set);
        difference = firstDifferenceInUse(root, area);
        if (!difference.empty()) {
            difference = set + " kernels " + difference;
            break;
        }
    }
    useKernelSet(runnableKernelSets().front());
    return difference;
}
