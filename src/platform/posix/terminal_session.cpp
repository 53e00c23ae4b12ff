#include "platform/posix/terminal_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/exit_hooks.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/write_all.h"

namespace {

termios savedSettings{};
termios rawSettings{};
volatile std::sig_atomic_t haveSavedSettings = 0;
volatile std::sig_atomic_t alternateScreenOn = 0;
volatile std::sig_atomic_t resized = 0;
char leavingBytes[64];
volatile std::sig_atomic_t leavingLength = 0;
char mainLeavingBytes[64];
volatile std::sig_atomic_t mainLeavingLength = 0;

void keep(std::string_view bytes, char (&kept)[64], volatile std::sig_atomic_t& length) {
    length = 0;
    const std::size_t count = std::min(bytes.size(), sizeof kept);
    if (count > 0) std::memcpy(kept, bytes.data(), count);  // An empty view may hold no pointer at all.
    length = static_cast<std::sig_atomic_t>(count);
}

void handle(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

ExitHookId restoreHook = -1;

// On every way out, SIGPIPE's among them: standard output a closed pipe (`zorvane | head -c 10`)
// ends the program as it always did, but with the terminal on standard input put back first.
void restoreOnExit(ExitCause, void*) { terminal::restore(); }

void onResize(int) { resized = 1; }

// Ctrl-Z: the terminal is put back as the shell expects it, then the program stops. Once `fg`
// continues it, raw mode and, in graphics mode, the alternate screen return, and the next present
// draws the whole screen again (the shell may have drawn over it, or changed its size).
void onSuspend(int) {
    const int savedErrno = errno;
    const bool wasAlternate = alternateScreenOn != 0;
    terminal::restore();
    handle(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);  // Blocked while this handler runs: it stops the program on the unblock below.
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
    // Continued.
    sigprocmask(SIG_BLOCK, &suspend, nullptr);
    handle(SIGTSTP, onSuspend);
    if (haveSavedSettings) tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawSettings);
    if (wasAlternate) terminal::setAlternateScreen(true);
    resized = 1;
    errno = savedErrno;
}

void installHandlers() {
    if (restoreHook < 0) restoreHook = addExitHook(restoreOnExit, nullptr, true);
    endSignalsThroughExitHooks();
    handle(SIGWINCH, onResize);
    handle(SIGTSTP, onSuspend);
}

}  // namespace

namespace terminal {

bool inputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void start() {
    installHandlers();
    if (!inputIsTerminal() || tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    rawSettings = savedSettings;
    rawSettings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    rawSettings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    rawSettings.c_cc[VMIN] = 1;
    rawSettings.c_cc[VTIME] = 0;
    haveSavedSettings = 1;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawSettings);
}

void restore() {
    if (alternateScreenOn) {
        // A string cut short by a signal (a sixel image, a kitty command) is ended first, and so is
        // a synchronised update, so that the terminal reads what follows and shows it.
        static constexpr char kEndStringAndUpdate[] = "\x1b\\\x1b[?2026l";
        static constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
        writeAll(STDOUT_FILENO, std::string_view(kEndStringAndUpdate, sizeof kEndStringAndUpdate - 1));
        writeAll(STDOUT_FILENO, std::string_view(leavingBytes, static_cast<std::size_t>(leavingLength)));
        writeAll(STDOUT_FILENO, std::string_view(kLeave, sizeof kLeave - 1));
        alternateScreenOn = 0;
    }
    writeAll(STDOUT_FILENO, std::string_view(mainLeavingBytes, static_cast<std::size_t>(mainLeavingLength)));
    if (haveSavedSettings) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
}

void stop() {
    restore();
    removeExitHook(restoreHook);
    restoreHook = -1;
    haveSavedSettings = 0;
}

void setAlternateScreen(bool on) {
    static constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
    static constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
    if (on == (alternateScreenOn != 0)) return;
    alternateScreenOn = on ? 1 : 0;
    if (on) {
        writeAll(STDOUT_FILENO, std::string_view(kEnter, sizeof kEnter - 1));
    } else {
        writeAll(STDOUT_FILENO, std::string_view(kLeave, sizeof kLeave - 1));
    }
}

void setLeavingBytes(std::string_view bytes) { keep(bytes, leavingBytes, leavingLength); }
void setMainScreenLeavingBytes(std::string_view bytes) { keep(bytes, mainLeavingBytes, mainLeavingLength); }

// A suspend waits until the bytes are out, so that it never cuts an escape sequence in two. Only a
// terminal on standard output needs that: the suspend writes nothing to a pipe or file.
void writeOut(std::string_view bytes) {
    static const bool toTerminal = outputIsTerminal();
    if (!toTerminal) {
        writeAll(STDOUT_FILENO, bytes);
        return;
    }
    sigset_t suspend, previous;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_BLOCK, &suspend, &previous);
    writeAll(STDOUT_FILENO, bytes);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

bool takeResize() {
    if (!resized) return false;
    resized = 0;
    return true;
}

bool size(int& columns, int& rows, int& widthPx, int& heightPx) {
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) return false;
    columns = window.ws_col;
    rows = window.ws_row;
    widthPx = window.ws_xpixel;
    heightPx = window.ws_ypixel;
    return true;
}

}  // namespace terminal
