#pragma once

// Which display the native program shows itself on, decided once at start from what the machine
// offers. Kept apart from the probing (opening a window, asking whether standard output is a
// terminal) so that the decision is a plain function tested as a table.
enum class DisplayChoice { window, terminal, none };

constexpr DisplayChoice chooseDisplay(bool windowOpened, bool stdoutIsTerminal) {
    if (windowOpened) return DisplayChoice::window;
    if (stdoutIsTerminal) return DisplayChoice::terminal;
    return DisplayChoice::none;
}
