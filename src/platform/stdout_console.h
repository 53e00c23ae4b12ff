#pragma once

#include <string>

#include "platform/console.h"

// The console on standard output, buffered until the next flush.
class StdoutConsole final : public Console {
public:
    ~StdoutConsole() override { flush(); }
    void write(std::string_view text) override { buffered.append(text); }
    void flush() override;

private:
    std::string buffered;
};
