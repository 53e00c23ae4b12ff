#include "platform/host_platform.h"

#include <cstdlib>
#include <string_view>

#include "platform/presenting_keyboard.h"
#include "platform/stream_keyboard.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keyboard.h"

namespace {
bool terminalAnnouncesTrueColour() {
    const char* value = std::getenv("COLORTERM");
    if (value == nullptr) return false;
    const std::string_view colourTerm(value);
    return colourTerm == "truecolor" || colourTerm == "24bit";
}
}  // namespace

HostPlatform::HostPlatform() {
    if (terminal::outputIsTerminal()) {
        display = std::make_unique<TerminalDisplay>(adapter, console, terminalAnnouncesTrueColour());
    } else {
        display = std::make_unique<NullDisplay>();
    }
    adapter.attachDisplay(display.get());
    auto idle = [this] { display->present(false); };
    if (terminal::inputIsTerminal()) {
        deviceKeys = std::make_unique<TerminalKeyboard>(console, idle);
    } else {
        deviceKeys = std::make_unique<StreamKeyboard>(idle);
    }
    keys = std::make_unique<PresentingKeyboard>(*deviceKeys, *display);
}

HostPlatform::~HostPlatform() {
    adapter.attachDisplay(nullptr);
    display->close();
}

Platform HostPlatform::services() { return Platform{&console, keys.get(), &clock, &files, &adapter}; }
