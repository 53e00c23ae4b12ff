// The entry point of the window module (see window_module.h).

#include "platform/sdl/window_module.h"

#include "build_stamp.h"
#include "platform/sdl/sdl_key_source.h"
#include "platform/sdl/sdl_window.h"

extern "C" __attribute__((visibility("default"))) void zorvaneOpenWindow(const EmulatedAdapter& adapter,
                                                                         const TextScreen& screen,
                                                                         WindowBackend& backend) {
    auto window = SdlWindow::open(adapter, screen);
    if (!window) return;
    backend.keys = std::make_unique<SdlKeySource>(*window);
    backend.display = std::move(window);
}

extern "C" __attribute__((visibility("default"))) const char* zorvaneWindowBuild() { return kBuildStamp; }

// The declarations that the program uses, checked against the definitions.
[[maybe_unused]] static constexpr OpenWindowEntry kCheckedOpen = zorvaneOpenWindow;
[[maybe_unused]] static constexpr BuildStampEntry kCheckedStamp = zorvaneWindowBuild;
