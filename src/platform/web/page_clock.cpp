#include "platform/web/page_clock.h"

#include <emscripten.h>

PageClock::PageClock() : startMs(emscripten_get_now()) {}

std::int64_t PageClock::milliseconds() { return static_cast<std::int64_t>(emscripten_get_now() - startMs); }
