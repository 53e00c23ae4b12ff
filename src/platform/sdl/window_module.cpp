// The entry point of the window module (see window_module.h).

#include "platform/sdl/window_module.h"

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

// The declaration that the program uses, checked against the definition.
[[maybe_unused]] static constexpr OpenWindowEntry kChecked = zorvaneOpenWindow;
