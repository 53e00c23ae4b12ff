#pragma once

#include <string>

#include "platform/console.h"

// The console's text in the browser's console (the page's standard output), a line at a time:
// the browser's console shows only whole lines, so flushing waits for the end of the line, and
// what is left of a line when the program ends is shown then.
class BrowserLog final : public Console {
public:
    ~BrowserLog() override;
    void write(std::string_view text) override;
    void flush() override {}

private:
    std::string buffered;
};
