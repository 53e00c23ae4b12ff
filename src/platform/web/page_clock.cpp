#include "platform/web/page_clock.h"

#include <emscripten.h>

PageClock::PageClock() : startMs(emscripten_get_now()) {}

std::int32_t PageClock::hundredths() { return static_cast<std::int32_t>((emscripten_get_now() - startMs) / 10); }

std::int64_t PageClock::milliseconds() { return static_cast<std::int64_t>(emscripten_get_now() - startMs); }
