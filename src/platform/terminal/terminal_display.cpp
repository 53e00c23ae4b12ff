#include "platform/terminal/terminal_display.h"

#include "platform/posix/terminal_session.h"

namespace {
void readTerminalSize(HalfBlockEncoder& encoder) {
    int columns = 80, rows = 24;
    terminal::size(columns, rows);
    encoder.resize(columns, rows);
}
}  // namespace

TerminalDisplay::TerminalDisplay(const EmulatedAdapter& shown, Console& text, bool trueColour)
    : adapter(shown), console(text), encoder(trueColour) {
    readTerminalSize(encoder);
}

void TerminalDisplay::modeSet(std::int32_t mode) {
    console.flush();
    const bool graphics = adapter.inGraphicsMode();
    terminal::setAlternateScreen(graphics);
    if (graphics) {
        encoder.forget();
        presentedChanges = ~std::uint64_t{0};
    }
    (void)mode;
}

void TerminalDisplay::present(bool urgent) {
    if (!adapter.inGraphicsMode()) return;
    const bool resized = terminal::takeResize();
    if (resized) readTerminalSize(encoder);
    const auto now = std::chrono::steady_clock::now();
    if (!urgent && !resized && now - lastPresent < kPresentInterval) return;
    if (!resized && adapter.changeCount() == presentedChanges) return;

    const Frame frame = frameOf(adapter);
    output.clear();
    encoder.encode(frame.view(), output);
    terminal::writeOut(output);
    presentedChanges = adapter.changeCount();
    lastPresent = now;
}

void TerminalDisplay::close() { terminal::setAlternateScreen(false); }
