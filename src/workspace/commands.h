#pragma once

#include <cstdint>

#include "workspace/command_table.h"

struct Workspace;

// Runs the command that key names in the workspace's current mode (kCommandKeys); a key that names
// nothing there does nothing.
void dispatchKey(Workspace& workspace, std::uint8_t key);
