#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/palette.h"
#include "picture/video.h"
#include "platform/platform.h"
#include "platform/video_modes.h"
#include "tree/tree.h"
#include "workspace/options.h"

// What the picture area shows, for the status line.
enum class StatusView : std::uint8_t {
    blank,       // Graphics mode entered, nothing drawn yet.
    grid,        // The nine trees in the keypad grid.
    fullScreen,  // The selected tree on the whole screen.
};

// A file that W tried to write, for the status line: its name, and why it is not there (empty when
// it was written).
struct WrittenFile {
    std::string name;
    std::string error;
    bool operator==(const WrittenFile&) const = default;
};

// The state of one run: nine tree slots numbered 1 to 9 like a numeric keypad (5 is the centre),
// the selected slot, the screen mode and the options, and the platform services that the run
// reaches the machine through. Owned by the command loop; every command takes it by reference.
struct Workspace {
    explicit Workspace(const Platform& services) : platform(services), video(services.video) {}

    std::unique_ptr<Tree>& slot(std::int32_t number) { return trees[static_cast<std::size_t>(number - 1)]; }
    Tree& tree(std::int32_t number) { return *slot(number); }

    Platform platform;
    VideoLayer video;  // The screen that the pictures are drawn on, through platform.video.

    std::array<std::unique_ptr<Tree>, 9> trees;
    std::int32_t selected = 1;
    ScreenMode screenMode = ScreenMode::text;
    std::int32_t videoMode = kMode640x480;
    MutationType mutationType = MutationType::random;
    Palette paletteKind = Palette::grey;
    std::string fileName = "OutPut";
    std::string filePath;
    std::int32_t imageCounter = 1;
    bool quit = false;

    // For the status line only; no command reads them. What the picture area shows, and right after
    // either W the files that it tried to write.
    StatusView view = StatusView::blank;
    std::optional<std::vector<WrittenFile>> written;
    // The status line as last reported, which a wait inside a command shows again with its prompt.
    Status status;
};
