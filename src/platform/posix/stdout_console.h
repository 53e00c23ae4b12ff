#pragma once

#include <string>

#include "platform/console.h"

// The console on standard output, line-buffered like a terminal stream: what ends in a line end
// is on screen before the program waits for a key.
class StdoutConsole final : public Console {
public:
    ~StdoutConsole() override { flush(); }
    void write(std::string_view text) override {
        buffered.append(text);
        if (text.find('\n') != std::string_view::npos) flush();
    }
    void flush() override;

private:
    std::string buffered;
};
