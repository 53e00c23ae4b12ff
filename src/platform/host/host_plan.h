#pragma once

#include <string_view>

// Which display the native program shows itself on, planned once at start from what the machine
// offers and what the user asked for. Kept apart from the probing (the desktop's socket, opening a
// window, asking whether standard output is a terminal) so that the decision is a plain function
// tested as a table.
enum class DisplayChoice { window, terminal, none };

// What ZORVANE_DISPLAY asks for: "window" or "terminal"; anything else (or nothing) leaves the
// choice to the program.
enum class DisplayRequest { any, window, terminal };

constexpr DisplayRequest displayRequest(std::string_view value) {
    if (value == "window") return DisplayRequest::window;
    if (value == "terminal") return DisplayRequest::terminal;
    return DisplayRequest::any;
}

struct HostFacts {
    DisplayRequest request = DisplayRequest::any;
    bool windowBuilt = false;       // The window display was built in.
    bool desktopThere = false;      // A desktop's server answers (or SDL_VIDEODRIVER names a driver).
    bool stdoutIsTerminal = false;  // Standard output is a terminal.
};

struct HostPlan {
    bool tryWindow = false;                             // Load the window module and open a window.
    DisplayChoice withoutWindow = DisplayChoice::none;  // The display when no window is tried or opens.
};

// A window first where one can open, then the terminal when standard output is one, else none.
// Asked for, the window is tried even where no desktop was found (its module may know one that the
// program does not), and the terminal is used even on a desktop; neither draws on a pipe.
constexpr HostPlan planHost(const HostFacts& facts) {
    const DisplayChoice withoutWindow = facts.stdoutIsTerminal ? DisplayChoice::terminal : DisplayChoice::none;
    switch (facts.request) {
        case DisplayRequest::any: return {facts.windowBuilt && facts.desktopThere, withoutWindow};
        case DisplayRequest::window: return {facts.windowBuilt, withoutWindow};
        case DisplayRequest::terminal: return {false, withoutWindow};
    }
    return {};
}

constexpr DisplayChoice chooseDisplay(const HostPlan& plan, bool windowOpened) {
    return plan.tryWindow && windowOpened ? DisplayChoice::window : plan.withoutWindow;
}
