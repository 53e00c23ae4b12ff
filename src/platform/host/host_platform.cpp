#include "platform/host/host_platform.h"

#include <cstdlib>
#include <string_view>

#include "platform/merged_key_source.h"
#include "platform/posix/pipe_key_source.h"
#include "platform/posix/terminal_session.h"
#include "platform/posix/tty_key_source.h"
#include "platform/source_keyboard.h"
#include "platform/tee_console.h"
#include "platform/terminal/terminal_display.h"
#ifdef ZORVANE_HAVE_SDL
#include "platform/sdl/sdl_key_source.h"
#include "platform/sdl/sdl_window.h"
#endif

namespace {

bool terminalAnnouncesTrueColour() {
    const char* value = std::getenv("COLORTERM");
    if (value == nullptr) return false;
    const std::string_view colourTerm(value);
    return colourTerm == "truecolor" || colourTerm == "24bit";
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
    if (!display) {
        if (terminal::outputIsTerminal()) {
            display = std::make_unique<TerminalDisplay>(adapter, standardOutput, terminalAnnouncesTrueColour());
        } else {
            display = std::make_unique<NullDisplay>();
        }
    }
    adapter.attachDisplay(display.get());
    keys = std::make_unique<SourceKeyboard>(mergedKeys ? *mergedKeys : *stdinKeys, *display, *console);
}

HostPlatform::~HostPlatform() {
    adapter.attachDisplay(nullptr);
    display->close();
}

Platform HostPlatform::services() { return Platform{console, keys.get(), &clock, &files, &adapter}; }
