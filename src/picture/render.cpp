#include "picture/render.h"

#include "core/var_values.h"
#include "picture/video.h"
#include "platform/platform.h"
#include "tree/tree.h"

std::int32_t drawTree(const Tree& tree, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    const std::int32_t halfWidth = (x1 - x0) / 2;
    const std::int32_t halfHeight = (y1 - y0) / 2;
    for (std::int32_t y = -halfHeight; y < halfHeight; ++y) {
        for (std::int32_t x = -halfWidth; x < halfWidth; ++x) {
            varValues[0] = x;
            varValues[1] = y;
            putPixel(x0 + halfWidth + x, y0 + halfHeight + y, tree.root->evaluate());
        }
        if ((y & 16) != 0 && platform().keyboard->keyWaiting()) {
            platform().keyboard->waitKey();
            return 1;
        }
    }
    return 0;
}
