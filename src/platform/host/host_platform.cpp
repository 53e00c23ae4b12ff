#include "platform/host/host_platform.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/host/host_plan.h"
#include "platform/merged_key_source.h"
#include "platform/posix/pipe_key_source.h"
#include "platform/posix/terminal_probe.h"
#include "platform/posix/terminal_session.h"
#include "platform/posix/tty_key_source.h"
#include "platform/source_keyboard.h"
#include "platform/tee_console.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_replies.h"
#ifdef ZORVANE_HAVE_WINDOW
#include "platform/host/desktop_probe.h"
#include "platform/host/window_loader.h"
#endif

namespace {

// How long each generation of the automatic loop stays on a display that someone watches: a tenth
// of a second, long enough to see it and to stop the loop at it with one key.
constexpr int kWatchedDwellMs = 100;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// What the machine offers and what ZORVANE_DISPLAY asks for; the desktop is probed only when the
// plan depends on it.
HostFacts hostFacts() {
    HostFacts facts;
    facts.request = displayRequest(environment("ZORVANE_DISPLAY"));
    facts.stdoutIsTerminal = terminal::outputIsTerminal();
#ifdef ZORVANE_HAVE_WINDOW
    facts.windowBuilt = true;
    if (facts.request == DisplayRequest::any) {
        facts.desktopThere =
            !environment("SDL_VIDEODRIVER").empty() ||
            desktopAnswers(environment("DISPLAY"), environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"));
    }
#endif
    return facts;
}

// Long enough for a terminal at the other end of a slow connection; a terminal that answers at
// all answers the device attributes, which end the wait at once.
constexpr int kAnswerTimeoutMs = 500;

TerminalTraits environmentTraits() {
    TerminalTraits traits;
    traits.term = environment("TERM");
    traits.colourTerm = environment("COLORTERM");
    traits.requested = environment("ZORVANE_TERMINAL_GRAPHICS");
    traits.kittyWindow = std::getenv("KITTY_WINDOW_ID") != nullptr;
    traits.multiplexer = insideMultiplexer(traits.term, std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr);
    return traits;
}

// The terminal's answers about pictures, asked only where it can answer on standard input and
// where they matter: not when half blocks are asked for.
TerminalReplies askTheTerminal(const TerminalTraits& traits, Clock& clock) {
    if (traits.requested == "blocks" || !terminal::inputIsTerminal()) return {};
    const auto answered = [](std::string_view bytes) { return readReplies(bytes).deviceAttributes; };
    const bool askKitty = !traits.multiplexer || traits.requested == "kitty";
    const std::string questions = std::string(askKitty ? kKittyQuestion : "") + std::string(kTerminalQuestions);
    return readReplies(askTerminal(questions, kAnswerTimeoutMs, clock, answered));
}

// Keys from standard input: a terminal in raw mode, its replies to whoever waits for them, or a
// pipe or file byte by byte.
std::unique_ptr<KeySource> standardInputKeys(std::string_view typedAhead, Clock& clock,
                                             TtyKeySource::ReplyListener replied) {
    if (terminal::inputIsTerminal()) return std::make_unique<TtyKeySource>(typedAhead, clock, std::move(replied));
    return std::make_unique<PipeKeySource>();
}

}  // namespace

HostPlatform::HostPlatform() {
    std::string typedAhead;
    const HostFacts facts = hostFacts();
    const HostPlan plan = planHost(facts);
#ifdef ZORVANE_HAVE_WINDOW
    if (plan.tryWindow) {
        if (WindowBackend window = openWindow(adapter, textScreen); window.display) {
            stdinKeys = standardInputKeys({}, clock, {});
            windowConsole = std::make_unique<TeeConsole>(standardOutput, textScreen);
            console = windowConsole.get();
            windowKeys = std::move(window.keys);
            mergedKeys = std::make_unique<MergedKeySource>(*windowKeys, *stdinKeys);
            display = std::move(window.display);
        }
    }
#endif
    const DisplayChoice choice = chooseDisplay(plan, display != nullptr);
    if (facts.request == DisplayRequest::window && choice != DisplayChoice::window) {
        std::fputs("zorvane: ZORVANE_DISPLAY asks for the window, but no window could be opened\n", stderr);
    }
    switch (choice) {
        case DisplayChoice::window: break;
        case DisplayChoice::terminal: display = terminalDisplay(typedAhead); break;
        case DisplayChoice::none: display = std::make_unique<NullDisplay>(); break;
    }
    if (!stdinKeys) {
        const auto replied = [this](const std::string& reply) {
            if (terminalShown != nullptr) terminalShown->replied(reply);
        };
        stdinKeys = standardInputKeys(typedAhead, clock, replied);
    }
    adapter.attachDisplay(display.get());
    display->showStatus(statusLine);
    statusLine.presentOn(*display);
    const int dwellMs = choice == DisplayChoice::none ? 0 : kWatchedDwellMs;
    keys = std::make_unique<SourceKeyboard>(mergedKeys ? *mergedKeys : *stdinKeys, *display, *console, clock, dwellMs);
}

// The terminal's display, with the picture it shows best; the keys typed while it was asked about
// that go to typedAhead.
std::unique_ptr<Display> HostPlatform::terminalDisplay(std::string& typedAhead) {
    TerminalTraits traits = environmentTraits();
    const TerminalReplies replies = askTheTerminal(traits, clock);
    const CellSize cell = cellSizeOf(replies, terminalOutput.size());
    traits.answersKitty = replies.kittyGraphics;
    traits.answersSixel = replies.sixel;
    traits.colourRegisters = replies.colourRegisters;
    traits.knowsCellSize = cell.widthPx > 0;
    typedAhead = replies.keys;
    TerminalCanvas told;
    told.cellWidthPx = cell.widthPx;
    told.cellHeightPx = cell.heightPx;
    told.maxImageWidthPx = replies.sixelWidthPx;
    told.maxImageHeightPx = replies.sixelHeightPx;
    auto shown = std::make_unique<TerminalDisplay>(adapter, standardOutput, terminalOutput, clock,
                                                   makePictureEncoder(choosePicture(traits)), told);
    terminalShown = shown.get();
    return shown;
}

HostPlatform::~HostPlatform() {
    adapter.attachDisplay(nullptr);
    display->close();
}

Platform HostPlatform::services() { return Platform{*console, *keys, clock, files, adapter, &statusLine}; }
