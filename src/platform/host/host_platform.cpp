#include "platform/host/host_platform.h"

#include <cstdlib>
#include <string_view>

#include "platform/posix/stream_keyboard.h"
#include "platform/posix/terminal_keyboard.h"
#include "platform/posix/terminal_session.h"
#include "platform/presenting_keyboard.h"
#include "platform/tee_console.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_picture.h"
#ifdef ZORVANE_HAVE_SDL
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_window.h"
#endif

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// How the terminal shows pictures, from its environment.
TerminalPicture terminalPicture() {
    TerminalTraits traits;
    traits.term = environment("TERM");
    traits.colourTerm = environment("COLORTERM");
    traits.requested = environment("ZORVANE_TERMINAL_GRAPHICS");
    traits.kittyWindow = std::getenv("KITTY_WINDOW_ID") != nullptr;
    traits.multiplexer = insideMultiplexer(traits.term, std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr);
    return choosePicture(traits);
}

// Keys from standard input: a terminal in raw mode, or a pipe or file byte by byte.
std::unique_ptr<Keyboard> standardInputKeys(Console& echo, std::function<void()> idle, bool endIsKey) {
    if (terminal::inputIsTerminal()) return std::make_unique<TerminalKeyboard>(echo, std::move(idle), endIsKey);
    return std::make_unique<StreamKeyboard>(std::move(idle), endIsKey);
}

}  // namespace

HostPlatform::HostPlatform() {
#ifdef ZORVANE_HAVE_SDL
    if (auto window = SdlWindow::open(adapter, textScreen)) {
        windowConsole = std::make_unique<TeeConsole>(standardOutput, textScreen);
        console = windowConsole.get();
        stdinKeys = standardInputKeys(*console, {}, false);
        windowKeys = std::make_unique<SdlKeyboard>(*window, stdinKeys.get(), *console);
        display = std::move(window);
    }
#endif
    if (!display) {
        if (terminal::outputIsTerminal()) {
            display = std::make_unique<TerminalDisplay>(adapter, standardOutput, terminalOutput,
                                                        makePictureEncoder(terminalPicture()));
        } else {
            display = std::make_unique<NullDisplay>();
        }
        stdinKeys = standardInputKeys(*console, [this] { display->present(false); }, true);
    }
    adapter.attachDisplay(display.get());
    keys = std::make_unique<PresentingKeyboard>(windowKeys ? *windowKeys : *stdinKeys, *display);
}

HostPlatform::~HostPlatform() {
    adapter.attachDisplay(nullptr);
    display->close();
}

Platform HostPlatform::services() { return Platform{console, keys.get(), &clock, &files, &adapter}; }
