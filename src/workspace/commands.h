#pragma once

#include <cstdint>

#include "workspace/command_table.h"

struct Workspace;

// The actions of the command table's rows; key is the key that named the command.
namespace command {
void selectTree(Workspace& workspace, std::uint8_t key);
void mutate(Workspace& workspace, std::uint8_t key);
void newTrees(Workspace& workspace, std::uint8_t key);
void newSeed(Workspace& workspace, std::uint8_t key);
void quit(Workspace& workspace, std::uint8_t key);
void displayTree(Workspace& workspace, std::uint8_t key);
void enterGraphics(Workspace& workspace, std::uint8_t key);
void options(Workspace& workspace, std::uint8_t key);
void writeTree(Workspace& workspace, std::uint8_t key);
void autoEvolve(Workspace& workspace, std::uint8_t key);
void drawFullScreen(Workspace& workspace, std::uint8_t key);
void drawGrid(Workspace& workspace, std::uint8_t key);
void returnToText(Workspace& workspace, std::uint8_t key);
void exportPicture(Workspace& workspace, std::uint8_t key);
}  // namespace command

// Runs the command that key names in the workspace's current mode (commandRows()) and reports what
// it did; a key that names nothing there does nothing.
void dispatchKey(Workspace& workspace, std::uint8_t key);
