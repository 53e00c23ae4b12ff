// A window module of another build, for the test of the program's stamp check: the same entry
// points under another stamp. Its window entry says on standard error that it was used, which the
// program must never let happen.

#include <cstdio>

#include "platform/sdl/window_module.h"

extern "C" __attribute__((visibility("default"))) const char* zorvaneWindowBuild() { return "0.0 another-build"; }

extern "C" __attribute__((visibility("default"))) void zorvaneOpenWindow(const EmulatedAdapter&, const TextScreen&,
                                                                         WindowBackend&) {
    std::fputs("the foreign window module was used\n", stderr);
}
