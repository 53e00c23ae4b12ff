#pragma once

#include <string_view>

// The way out when the program cannot go on (memory exhausted): the hook that the platform installs
// puts the terminal back, then the line is printed on standard error and the process ends with
// kFatalExitStatus. Nothing else runs, so no half-built tree is ever used.
inline constexpr int kFatalExitStatus = 2;

using FatalHook = void (*)();

// Runs before the line is printed; the platform uses it to restore the terminal.
void setFatalHook(FatalHook hook);

[[noreturn]] void fatalError(std::string_view line);

// Makes every failed allocation end the program through fatalError("Out of memory.").
void installOutOfMemoryHandler();
