#include "picture/render.h"

#include <optional>
#include <vector>

#include "core/var_values.h"
#include "picture/compiled_tree.h"
#include "picture/video.h"
#include "platform/keyboard.h"
#include "tree/tree.h"

// The tree is compiled once for the picture and computed a row at a time; each row is written
// before the keyboard test that follows it, so the drawing looks and stops as pixel-by-pixel
// evaluation would.
std::int32_t drawTree(const Tree& tree, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      VideoLayer& video, Keyboard& keys) {
    const std::int32_t halfWidth = (x1 - x0) / 2;
    const std::int32_t halfHeight = (y1 - y0) / 2;
    if (halfWidth <= 0 || halfHeight <= 0) return 0;
    std::optional<CompiledTree> compiled;
    std::vector<std::int32_t> row;
    if (video.drawsPixels) {
        compiled.emplace(*tree.root, -halfWidth, 2 * halfWidth, -halfHeight, 2 * halfHeight);
        row.resize(static_cast<std::size_t>(2 * halfWidth));
    }
    for (std::int32_t y = -halfHeight; y < halfHeight; ++y) {
        if (compiled) {
            compiled->evaluateRow(y + halfHeight, row.data());
            putRow(video, x0, y0 + halfHeight + y, 2 * halfWidth, row.data());
        }
        varValues[0] = halfWidth - 1;
        varValues[1] = y;
        if ((y & 16) != 0 && keys.keyWaiting()) {
            keys.waitKey();
            return 1;
        }
    }
    return 0;
}
