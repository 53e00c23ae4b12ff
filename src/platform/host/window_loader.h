#pragma once

#include "platform/sdl/window_module.h"

// Opens the window through the window module, which is loaded only when a desktop announces itself
// in the environment (DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER): without one, SDL is not even
// loaded, so that a start in a terminal or from a pipe is quick and SDL neither probes for a display
// (and complains) nor takes over a bare console. The module is looked for beside the program (the
// build tree) and then where it is installed, relative to the program. The backend is empty when
// there is no desktop, no module or no window.
WindowBackend openWindow(const EmulatedAdapter& adapter, const TextScreen& screen);
