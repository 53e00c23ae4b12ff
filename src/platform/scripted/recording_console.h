#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

// Keeps every byte written to it.
class RecordingConsole final : public Console {
public:
    void write(std::string_view text) override { recorded.append(text); }
    void flush() override {}

    std::string recorded;
};
