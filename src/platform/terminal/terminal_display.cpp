#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/pixel_picture.h"
#include "platform/terminal/selection_frame.h"
#include "platform/terminal/status_rows.h"

namespace {
// For a pixel protocol asked for by name in a terminal that tells no pixel sizes.
constexpr int kAssumedCellWidthPx = 8, kAssumedCellHeightPx = 16;
// Both graphics modes have this shape.
constexpr int kPictureWidth = 640, kPictureHeight = 480;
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
// follows them; otherwise the size told at start stays. The status line takes a second row where the
// picture is shown as large without it.
void TerminalDisplay::readSize() {
    const TerminalSize size = terminal.size();
    shownSize = size;
    TerminalCanvas canvas = told;
    canvas.columns = size.columns;
    canvas.rows = std::max(size.rows - 1, 1);
    if (const CellSize cell = cellOfArea(size.widthPx, size.heightPx, size.columns, size.rows); cell.widthPx > 0) {
        canvas.cellWidthPx = cell.widthPx;
        canvas.cellHeightPx = cell.heightPx;
    }
    if (canvas.cellWidthPx <= 0 || canvas.cellHeightPx <= 0) {
        canvas.cellWidthPx = kAssumedCellWidthPx;
        canvas.cellHeightPx = kAssumedCellHeightPx;
    }
    encoder->resize(canvas);
    pictureStatusRows = 1;
    if (size.rows < 3) return;
    const ShownPixels onOneRow = encoder->shownPixels(kPictureWidth, kPictureHeight);
    canvas.rows = size.rows - 2;
    encoder->resize(canvas);
    const ShownPixels onTwoRows = encoder->shownPixels(kPictureWidth, kPictureHeight);
    if (onOneRow.across == onTwoRows.across && onOneRow.down == onTwoRows.down) {
        pictureStatusRows = 2;
        return;
    }
    canvas.rows = size.rows - 1;
    encoder->resize(canvas);
}

void TerminalDisplay::modeSet(std::int32_t) {
    console.flush();
    if (!adapter.inGraphicsMode()) {
        leaveGraphics();
        return;
    }
    if (textStatusRows > 0) {
        terminal.write(wholeScreenRegion());
        textStatusRows = 0;
    }
    terminal.setAlternateScreen(true);
    showing = true;
    encoder->forget();
    gate.forget();
}

void TerminalDisplay::present(bool urgent) {
    if (!adapter.inGraphicsMode()) {
        presentText();
        return;
    }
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

// The last rows, in reverse video across the whole width.
void TerminalDisplay::drawStatus(std::string& out) {
    if (status == nullptr) return;
    const int columns = std::max(shownSize.columns, 1);
    const int rows = std::max(shownSize.rows, 1);
    const int statusRows = adapter.inGraphicsMode() ? pictureStatusRows : textStatusRows;
    const auto lines = statusLines(status->status(), static_cast<std::size_t>(columns),
                                   static_cast<std::size_t>(std::max(statusRows, 1)));
    out += statusRowsBytes(lines, rows, columns, statusRows);
}

// The rows are kept at the first present and again after a change of size or a resume, which may
// have moved the cursor among them or undone the region.
void TerminalDisplay::presentText() {
    if (status == nullptr) return;
    const bool resized = terminal.takeResize();
    if (resized) readSize();
    if (!resized && textStatusRows > 0 && status->changes() == textStatusDrawn) return;
    console.flush();
    output.clear();
    if (resized || textStatusRows == 0) {
        textStatusRows = ::textStatusRows(shownSize.rows);
        if (textStatusRows == 0) return;
        output += keepStatusRows(shownSize.rows, textStatusRows);
        terminal.setMainScreenLeavingBytes(giveStatusRowsBack(shownSize.rows, textStatusRows));
    }
    textStatusDrawn = status->changes();
    std::string rows;
    drawStatus(rows);
    output += withCursorKept(rows);
    terminal.write(output);
}

void TerminalDisplay::releaseTextRows() {
    if (textStatusRows == 0) return;
    console.flush();
    terminal.write(giveStatusRowsBack(shownSize.rows, textStatusRows));
    terminal.setMainScreenLeavingBytes({});
    textStatusRows = 0;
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

void TerminalDisplay::close() {
    leaveGraphics();
    releaseTextRows();
}
