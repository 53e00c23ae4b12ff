#include "platform/web/browser_log.h"

#include <cstdio>

void BrowserLog::write(std::string_view text) {
    buffered.append(text);
    const std::size_t end = buffered.rfind('\n');
    if (end == std::string::npos) return;
    std::fwrite(buffered.data(), 1, end + 1, stdout);
    std::fflush(stdout);
    buffered.erase(0, end + 1);
}

BrowserLog::~BrowserLog() {
    if (buffered.empty()) return;
    std::puts(buffered.c_str());
    std::fflush(stdout);
}
