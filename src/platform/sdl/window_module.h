#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/key_source.h"
#include "platform/text_screen.h"

// The window backend as a module that the program loads only when a desktop is there: loading SDL
// and the libraries beneath it takes longer than all the rest of a start. The module and the program
// are built together, so C++ objects pass between them (checked by a stamp, below); the module stays
// loaded until the program ends.
struct WindowBackend {
    std::unique_ptr<Display> display;  // Null when no window opened.
    std::unique_ptr<KeySource> keys;   // The window's keys; reads from the display.
};

// The module's entry points, looked up by these names. The first returns the stamp of the build the
// module belongs to (kBuildStamp, generated at build time for the program and the module alike); the
// program uses a module only when that stamp is its own, since the objects passed between them are
// laid out as their one build lays them out. The second opens the window onto the adapter and the
// text screen, or leaves the backend empty.
inline constexpr const char* kBuildStampEntry = "zorvaneWindowBuild";
using BuildStampEntry = const char* (*)();
inline constexpr const char* kOpenWindowEntry = "zorvaneOpenWindow";
using OpenWindowEntry = void (*)(const EmulatedAdapter& adapter, const TextScreen& screen, WindowBackend& backend);
