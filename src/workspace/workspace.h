#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status_line.h"
#include "platform/video_modes.h"
#include "tree/tree.h"

// The state of one run: nine tree slots numbered 1 to 9 like a numeric keypad (5 is the centre),
// the selected slot, the screen mode and the options. Owned by the command loop; every command
// takes it by reference.
struct Workspace {
    static constexpr std::int32_t kTextScreen = 1;
    static constexpr std::int32_t kGraphicsScreen = 2;

    std::unique_ptr<Tree>& slot(std::int32_t number) { return trees[static_cast<std::size_t>(number - 1)]; }
    Tree& tree(std::int32_t number) { return *slot(number); }

    std::array<std::unique_ptr<Tree>, 9> trees;
    std::int32_t selected = 1;
    std::int32_t screenMode = kTextScreen;
    std::int32_t videoMode = kMode640x480;
    std::int32_t mutationType = 1;  // 0 breed 8 mutants, 1 random, 2 point, 3 add, 4 subtract.
    std::int32_t paletteKind = 2;   // 1 four colours, 2 grey, 3 colour cube.
    std::string fileName = "OutPut";
    std::string filePath;
    std::int32_t imageCounter = 1;
    bool quit = false;

    // For the status line only; no command reads them. What the picture area shows, and right after
    // W the files that it tried to write.
    StatusView view = StatusView::blank;
    std::optional<std::vector<WrittenFile>> written;
};
