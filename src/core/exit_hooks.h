#pragma once

#include <cstdint>

// Cleanup on every way out of the program, in the style of an at-exit registry: terminal restore,
// removal of a temporary file, the page's farewell. Each hook runs at most once, the latest
// registered first. All of them run on a normal exit (returning from main, std::exit); those
// registered with runOnError also run on the ways out through an error: a fatal error (memory
// exhausted) and a signal that ends the program. Such a hook must be safe in a signal handler: it
// may write, unlink, tcsetattr, but not allocate, lock or use stdio.
//
// Hooks are added and removed by one thread; runExitHooks may run on any thread or in a signal
// handler, also while a hook is added or removed.
enum class ExitCause : std::uint8_t {
    normal,  // The program returned from main or called std::exit.
    error,   // A fatal error or a signal that ends the program.
};

using ExitHook = void (*)(ExitCause cause, void* context);
using ExitHookId = std::int32_t;

// How many hooks can be registered at once; a hook removed from the top frees its place at once,
// others when the ones above them are gone.
inline constexpr ExitHookId kMaxExitHooks = 32;

// Registers hook, to be called with context; the first registration also makes a normal exit run
// the list. Returns the hook's id, or -1 when the list is full (the hook is then not registered).
ExitHookId addExitHook(ExitHook hook, void* context, bool runOnError);

// Forgets a hook without running it; -1 is ignored.
void removeExitHook(ExitHookId id);

// Runs the hooks that are registered and have not run yet, latest first: every one for a normal
// exit, those registered with runOnError for an error.
void runExitHooks(ExitCause cause);
