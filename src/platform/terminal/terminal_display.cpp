#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/pixel_picture.h"
#include "platform/terminal/selection_frame.h"

namespace {
// For a pixel protocol asked for by name in a terminal that tells no pixel sizes.
constexpr int kAssumedCellWidthPx = 8, kAssumedCellHeightPx = 16;
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
}  // namespace

TerminalDisplay::TerminalDisplay(const EmulatedAdapter& shown, Console& text, TerminalOutput& screen, Clock& time,
                                 std::unique_ptr<PictureEncoder> pictureEncoder, const TerminalCanvas& toldAtStart)
    : adapter(shown),
      console(text),
      terminal(screen),
      encoder(std::move(pictureEncoder)),
      told(toldAtStart),
      clock(time),
      gate(time) {
    readSize();
    std::string leaving;
    encoder->erase(leaving);
    terminal.setLeavingBytes(leaving);
}

// A terminal that reports its pixels may have changed its font with its size, so the cell size
// follows them; otherwise the size told at start stays.
void TerminalDisplay::readSize() {
    const TerminalSize size = terminal.size();
    shownSize = size;
    TerminalCanvas canvas = told;
    canvas.columns = size.columns;
    canvas.rows = std::max(size.rows - kStatusRows, 1);
    if (const CellSize cell = cellOfArea(size.widthPx, size.heightPx, size.columns, size.rows); cell.widthPx > 0) {
        canvas.cellWidthPx = cell.widthPx;
        canvas.cellHeightPx = cell.heightPx;
    }
    if (canvas.cellWidthPx <= 0 || canvas.cellHeightPx <= 0) {
        canvas.cellWidthPx = kAssumedCellWidthPx;
        canvas.cellHeightPx = kAssumedCellHeightPx;
    }
    encoder->resize(canvas);
}

void TerminalDisplay::modeSet(std::int32_t) {
    console.flush();
    if (!adapter.inGraphicsMode()) {
        leaveGraphics();
        return;
    }
    terminal.setAlternateScreen(true);
    showing = true;
    encoder->forget();
    gate.forget();
}

void TerminalDisplay::present(bool urgent) {
    if (!adapter.inGraphicsMode()) return;
    const bool resized = terminal.takeResize();
    if (resized) readSize();
    const std::uint64_t statusBefore = gate.presented().status;
    const ShownState shown{true, adapter.changeCount(), status != nullptr ? status->changes() : 0};
    const bool awaited = framesInFlight > 0 && clock.milliseconds() - lastFrameMs < kAnswerTimeoutMs;
    if (!gate.due({urgent, resized, awaited, shown})) return;
    const bool statusChanged = status != nullptr && shown.status != statusBefore;

    const std::int64_t startMs = clock.milliseconds();
    const Frame frame = frameOf(adapter);
    const std::string_view begin = encoder->wantsSynchronisedUpdate() ? kBeginUpdate : "";
    output.assign(begin);
    encoder->encode(shownPicture(frame), output);
    if (output.size() > begin.size() && encoder->pacedByAnswers()) {
        framesInFlight = awaited ? framesInFlight + 1 : 1;
        lastFrameMs = clock.milliseconds();
    }
    if (resized || statusChanged) drawStatus(output);
    if (output.size() > begin.size()) {
        if (!begin.empty()) output += kEndUpdate;
        terminal.write(output);
    }
    gate.took(clock.milliseconds() - startMs);
}

FrameView TerminalDisplay::shownPicture(const Frame& frame) {
    if (status == nullptr || !status->status().selectedCell) return frame.view();
    return frameSelection(frame.view(), *status->status().selectedCell, encoder->shownPixels(frame.width, frame.height),
                          framed);
}

// The last row, in reverse video across the whole width.
void TerminalDisplay::drawStatus(std::string& out) {
    if (status == nullptr) return;
    const auto columns = static_cast<std::size_t>(std::max(shownSize.columns, 1));
    std::string text = statusText(status->status(), columns);
    text.resize(columns, ' ');
    out += "\x1b[" + std::to_string(std::max(shownSize.rows, 1)) + ";1H\x1b[0;7m" + text + "\x1b[0m";
}

void TerminalDisplay::leaveGraphics() {
    if (!showing) return;
    showing = false;
    output.clear();
    encoder->erase(output);
    terminal.write(output);
    terminal.setAlternateScreen(false);
}

void TerminalDisplay::replied(std::string_view reply) {
    if (framesInFlight > 0 && encoder->acknowledges(reply)) --framesInFlight;
}

void TerminalDisplay::close() { leaveGraphics(); }
