#pragma once

#include <string_view>

// The size of a terminal: character cells, and the pixels of its text area when it tells them
// (0 otherwise).
struct TerminalSize {
    int columns = 80, rows = 24;
    int widthPx = 0, heightPx = 0;
};

// What the terminal display needs of the terminal it draws on. The POSIX terminal session provides
// it; tests record what a display sends through it.
class TerminalOutput {
public:
    virtual ~TerminalOutput();

    virtual void write(std::string_view bytes) = 0;
    // The alternate screen on or off; the session switches it off on every way out.
    virtual void setAlternateScreen(bool on) = 0;
    // Bytes that take the picture off the alternate screen, sent before it is left on every way
    // out, a signal included. At most kMaxLeavingBytes are kept.
    virtual void setLeavingBytes(std::string_view bytes) = 0;
    // Bytes that put the main screen back as the shell had it (the text-mode status line taken off
    // and its scroll region undone), sent on every way out, a signal and a suspend included, after
    // the alternate screen is left. At most kMaxLeavingBytes are kept.
    virtual void setMainScreenLeavingBytes(std::string_view bytes) = 0;
    // True once after each change of the terminal's size.
    virtual bool takeResize() = 0;
    virtual TerminalSize size() = 0;

    static constexpr std::size_t kMaxLeavingBytes = 64;
};
