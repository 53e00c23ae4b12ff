#include "platform/posix/terminal_session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/fatal.h"

namespace {

termios savedSettings{};
volatile std::sig_atomic_t haveSavedSettings = 0;
volatile std::sig_atomic_t alternateScreenOn = 0;
volatile std::sig_atomic_t resized = 0;
char leavingBytes[64];
volatile std::sig_atomic_t leavingLength = 0;

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

void onEndingSignal(int signalNumber) {
    terminal::restore();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void onResize(int) { resized = 1; }

void installHandlers() {
    std::atexit(terminal::restore);
    setFatalHook(terminal::restore);
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
    struct sigaction resize {};
    resize.sa_handler = onResize;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);
}

}  // namespace

namespace terminal {

bool inputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void start() {
    installHandlers();
    if (!inputIsTerminal() || tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    haveSavedSettings = 1;
    termios raw = savedSettings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
}

void restore() {
    if (alternateScreenOn) {
        // A string cut short by a signal (a sixel image, a kitty command) is ended first, and so is
        // a synchronised update, so that the terminal reads what follows and shows it.
        static constexpr char kEndStringAndUpdate[] = "\x1b\\\x1b[?2026l";
        static constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
        writeAll(STDOUT_FILENO, kEndStringAndUpdate, sizeof kEndStringAndUpdate - 1);
        writeAll(STDOUT_FILENO, leavingBytes, static_cast<std::size_t>(leavingLength));
        writeAll(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
        alternateScreenOn = 0;
    }
    if (haveSavedSettings) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
}

void setAlternateScreen(bool on) {
    static constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
    static constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
    if (on == (alternateScreenOn != 0)) return;
    alternateScreenOn = on ? 1 : 0;
    if (on) {
        writeAll(STDOUT_FILENO, kEnter, sizeof kEnter - 1);
    } else {
        writeAll(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
    }
}

void setLeavingBytes(std::string_view bytes) {
    leavingLength = 0;
    const std::size_t length = std::min(bytes.size(), sizeof leavingBytes);
    std::memcpy(leavingBytes, bytes.data(), length);
    leavingLength = static_cast<std::sig_atomic_t>(length);
}

void writeOut(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes.data(), bytes.size()); }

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
