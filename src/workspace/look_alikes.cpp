#include "workspace/look_alikes.h"

#include <vector>

#include "picture/picture_rows.h"
#include "workspace/graphics_commands.h"
#include "workspace/workspace.h"

namespace {

std::vector<std::uint8_t> cellPicture(const Tree& tree, std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    PictureRows(tree, width, height).compute(0, height, pixels.data());
    return pixels;
}

}  // namespace

std::int32_t lookAlikesOfTheCentre(const Workspace& workspace) {
    constexpr std::int32_t kCentre = 5;
    const PictureRect cell = gridCell(kCentre);
    const std::int32_t width = cell.x1 - cell.x0, height = cell.y1 - cell.y0;
    const std::vector<std::uint8_t> parent = cellPicture(*workspace.trees[kCentre - 1], width, height);
    std::int32_t count = 0;
    for (std::int32_t number = 1; number <= 9; ++number) {
        if (number == kCentre) continue;
        if (cellPicture(*workspace.trees[static_cast<std::size_t>(number - 1)], width, height) == parent) ++count;
    }
    return count;
}
