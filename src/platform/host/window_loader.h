#pragma once

#include "platform/sdl/window_module.h"

// Opens the window through the window module, which the host loads only when the plan says so
// (host_plan.h): without a desktop, SDL is not even loaded, so that a start in a terminal or from a
// pipe is quick and SDL neither probes for a display (and complains) nor takes over a bare console.
// The module is looked for beside the program (the build tree) and then where it is installed,
// relative to the program. A module of another build (its stamp is not this program's) is not used:
// a line on standard error names it, and the next place is tried. The backend is empty when there
// is no module of this build or no window.
WindowBackend openWindow(const EmulatedAdapter& adapter, const TextScreen& screen);
