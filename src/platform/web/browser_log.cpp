#include "platform/web/browser_log.h"

#include <emscripten.h>

namespace {

// One call for many lines: the C library's standard output would hand the browser its text a byte
// at a time, which costs more than the rest of a key's work.
EM_JS(void, logLines, (const char* text, std::size_t size), { console.log(UTF8ToString(text, size)); });

}  // namespace

void BrowserLog::write(std::string_view text) {
    buffered.append(text);
    const std::size_t end = buffered.rfind('\n');
    if (end == std::string::npos) return;
    logLines(buffered.data(), end);
    buffered.erase(0, end + 1);
}

BrowserLog::~BrowserLog() {
    if (!buffered.empty()) logLines(buffered.data(), buffered.size());
}
