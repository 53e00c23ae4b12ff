#include "platform/host/host_platform.h"

#include <cstdlib>
#include <string_view>

#include "platform/host/display_choice.h"
#include "platform/merged_key_source.h"
#include "platform/posix/pipe_key_source.h"
#include "platform/posix/terminal_session.h"
#include "platform/posix/tty_key_source.h"
#include "platform/source_keyboard.h"
#include "platform/tee_console.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_picture.h"
#ifdef ZORVANE_HAVE_SDL
#include "platform/sdl/sdl_key_source.h"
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
std::unique_ptr<KeySource> standardInputKeys() {
    if (terminal::inputIsTerminal()) return std::make_unique<TtyKeySource>();
    return std::make_unique<PipeKeySource>();
}

}  // namespace

HostPlatform::HostPlatform() : stdinKeys(standardInputKeys()) {
#ifdef ZORVANE_HAVE_SDL
    if (auto window = SdlWindow::open(adapter, textScreen)) {
        windowConsole = std::make_unique<TeeConsole>(standardOutput, textScreen);
        console = windowConsole.get();
        windowKeys = std::make_unique<SdlKeySource>(*window);
        mergedKeys = std::make_unique<MergedKeySource>(*windowKeys, *stdinKeys);
        display = std::move(window);
    }
#endif
    switch (chooseDisplay(display != nullptr, terminal::outputIsTerminal())) {
        case DisplayChoice::window: break;
        case DisplayChoice::terminal:
            display = std::make_unique<TerminalDisplay>(adapter, standardOutput, terminalOutput,
                                                        makePictureEncoder(terminalPicture()));
            break;
        case DisplayChoice::none: display = std::make_unique<NullDisplay>(); break;
    }
    adapter.attachDisplay(display.get());
    keys = std::make_unique<SourceKeyboard>(mergedKeys ? *mergedKeys : *stdinKeys, *display, *console);
}

HostPlatform::~HostPlatform() {
    adapter.attachDisplay(nullptr);
    display->close();
}

Platform HostPlatform::services() { return Platform{console, keys.get(), &clock, &files, &adapter}; }
