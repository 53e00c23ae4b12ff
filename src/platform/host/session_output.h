#pragma once

#include "platform/terminal/terminal_output.h"

// The terminal display's way to the user's terminal: the session's standard output, alternate
// screen, size and resize signal (terminal_session.h).
class SessionOutput final : public TerminalOutput {
public:
    void write(std::string_view bytes) override;
    void setAlternateScreen(bool on) override;
    void setLeavingBytes(std::string_view bytes) override;
    void setMainScreenLeavingBytes(std::string_view bytes) override;
    bool takeResize() override;
    TerminalSize size() override;
};
