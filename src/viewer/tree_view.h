#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_options.h"

// What a tree link shows: the picture of its tree as zorvane-render renders it, in the colours
// that the program's window shows under the palette, or why there is none.
struct TreeView {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // Red, green, blue and alpha of each pixel, row by row from the top.
    std::string error;               // Empty when there is a picture.
};

// fragment: the address's fragment, "#tree=..." (see treeLink). A tree file that does not parse
// gives the reader's located message, "line:column: what was expected".
TreeView viewLink(std::string_view fragment, PaletteChoice palette, std::int32_t width, std::int32_t height);
