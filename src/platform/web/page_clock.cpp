#include "platform/web/page_clock.h"

#include <emscripten.h>

PageClock::PageClock() : startMs(emscripten_get_now()) {}

std::int32_t PageClock::hundredths() { return static_cast<std::int32_t>((emscripten_get_now() - startMs) / 10); }
