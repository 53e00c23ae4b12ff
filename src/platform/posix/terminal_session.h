#pragma once

#include <string_view>

// The user's terminal: raw keyboard mode while the program runs, and the promise to put it back on
// every way out (normal exit, a fatal error, every signal that ends the program: Ctrl-C, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, ...; see ending_signals.h) through an exit hook, and
// while the program is suspended (Ctrl-Z).
namespace terminal {

bool inputIsTerminal();
bool outputIsTerminal();

// Switches standard input to raw mode (no echo, no line buffering; output processing stays on, so a
// line end still returns to the left margin), registers the exit hook that restores it and installs
// the signal handlers. Without a terminal on standard input it does all but the switch.
void start();

// Restores the terminal for good: the exit hook is removed, and a resume after a suspend no longer
// switches to raw mode.
void stop();

// Puts the terminal back: main screen as the shell had it, cursor shown, the settings it had at start. Safe to call
// more than once, and from a signal handler.
void restore();

// Whether the alternate screen is on; restore() switches it off.
void setAlternateScreen(bool on);

// Bytes that restore() sends before it leaves the alternate screen, such as what deletes a picture
// that would outlive the text on it; at most 64 are kept.
void setLeavingBytes(std::string_view bytes);

// Bytes that restore() sends after it leaves the alternate screen, such as what takes the text
// mode's status line off the main screen; at most 64 are kept.
void setMainScreenLeavingBytes(std::string_view bytes);

// Writes all of the bytes to standard output, retrying after interruptions.
void writeOut(std::string_view bytes);

// True once after each change of the terminal's size and after each resume from a suspend: the
// screen must be drawn whole again.
bool takeResize();

// The terminal's size in character cells, and in pixels where it tells them (else 0); false when
// it cannot be read.
bool size(int& columns, int& rows, int& widthPx, int& heightPx);

}  // namespace terminal

// The terminal session for as long as it lives: started (raw mode, the hook and handlers that
// restore it) when it is made, stopped when it goes.
class TerminalSession {
public:
    TerminalSession() { terminal::start(); }
    ~TerminalSession() { terminal::stop(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
};
