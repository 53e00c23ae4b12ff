#include "viewer/tree_view.h"

#include <variant>

#include "picture/picture_rows.h"
#include "platform/web/tree_link.h"
#include "render/palette_colours.h"
#include "tree/parse.h"

TreeView viewLink(std::string_view fragment, PaletteChoice palette, std::int32_t width, std::int32_t height) {
    TreeView view;
    const treeLink::Decoded link = treeLink::decode(fragment);
    if (!link.error.empty()) {
        view.error = link.error;
        return view;
    }
    const auto parsed = parseTreeFile(link.treeFile);
    if (const auto* failed = std::get_if<ParseError>(&parsed)) {
        view.error = std::to_string(failed->line) + ":" + std::to_string(failed->column) + ": " + failed->message;
        return view;
    }
    PictureRows rows(*std::get<ParsedTree>(parsed).tree, width, height);
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> indices(pixels);
    rows.compute(0, height, indices.data());
    const std::array<Rgb, 256> colours = shownColours(palette);
    view.width = width;
    view.height = height;
    view.rgba.resize(4 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const Rgb& colour = colours[indices[i]];
        view.rgba[4 * i] = colour.red;
        view.rgba[4 * i + 1] = colour.green;
        view.rgba[4 * i + 2] = colour.blue;
        view.rgba[4 * i + 3] = 255;
    }
    return view;
}
