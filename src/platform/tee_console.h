#pragma once

#include "platform/console.h"
#include "platform/text_screen.h"

// The console on standard output that also keeps its text in a text screen for a window to show.
class TeeConsole final : public Console {
public:
    TeeConsole(Console& output, TextScreen& screen) : out(output), text(screen) {}
    void write(std::string_view bytes) override {
        out.write(bytes);
        text.write(bytes);
    }
    void flush() override { out.flush(); }

private:
    Console& out;
    TextScreen& text;
};
