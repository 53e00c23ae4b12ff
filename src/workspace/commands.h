#pragma once

#include <cstdint>

struct Workspace;

// What a key does in a screen mode. The keys of both modes are tried first; a key that names
// nothing in the current mode does nothing.
enum class Command {
    none,
    selectTree,
    mutate,
    newTrees,
    newSeed,
    quit,
    displayTree,
    enterGraphics,
    options,
    writeTree,
    autoEvolve,
    drawFullScreen,
    drawGrid,
    returnToText,
    exportPicture,
};

Command commandFor(std::uint8_t key, std::int32_t screenMode);

// Runs the command that key names in the workspace's current mode.
void dispatchKey(Workspace& workspace, std::uint8_t key);
