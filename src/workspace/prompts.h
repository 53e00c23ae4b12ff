#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/prompt.h"
#include "workspace/command_table.h"

struct Workspace;

// The prompts that the program waits at, from the command table and the menus' tables.
Prompt commandPrompt(ScreenMode mode, MutationType mutationType);  // The command loop's keys.
Prompt menuPrompt(Menu menu);                                      // A menu's choices.
Prompt goOnPrompt();                                               // The banner, a shown tree.
Prompt stopPrompt();                                               // While A runs.
Prompt fileNamePrompt();                                           // The typed file name.

// Shows the prompt on the status line, then waits for a key, or for a typed word.
std::uint8_t awaitKey(Workspace& workspace, Prompt prompt);
std::string awaitWord(Workspace& workspace, std::size_t maxLength);
