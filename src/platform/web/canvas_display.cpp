#include "platform/web/canvas_display.h"

#include <emscripten.h>

#include "platform/frame.h"
#include "platform/web/page_controls.h"

namespace {

EM_JS(void, showPicture, (const std::uint8_t* rgba, int width, int height),
      { Module.page.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

EM_JS(void, showText, (const char* text, int cursorColumn, int cursorRow),
      { Module.page.showText(UTF8ToString(text), cursorColumn, cursorRow); });

EM_JS(void, showStatusOnPage, (const char* text, int x0, int y0, int x1, int y1), {
    Module.page.showStatus(UTF8ToString(text), x0 < x1 ? {x0, y0, x1, y1} : null);
});

EM_JS(void, showControlsOnPage, (const char* controls), { Module.page.showControls(UTF8ToString(controls)); });

// The status line's items one to a line, so that the page wraps the line between items only and
// shows them all, across its whole width.
std::string itemsOnLines(const Status& status) {
    std::string items;
    for (const StatusItem& item : status.items) items.append(item.text).push_back('\n');
    return items;
}

}  // namespace

std::string canvasText(const TextScreen& screen) {
    std::string text;
    for (int r = 0; r < TextScreen::kRows; ++r) {
        if (r > 0) text.push_back('\n');
        for (const char c : screen.row(r)) text.push_back(c >= 32 && c < 127 ? c : '?');
    }
    return text;
}

CanvasDisplay::CanvasDisplay(const EmulatedAdapter& shown, const TextScreen& text, const KeptStatusLine& status,
                             Clock& clock)
    : adapter(shown), screen(text), statusLine(status), gate(clock) {}

void CanvasDisplay::modeSet(std::int32_t) { present(true); }

void CanvasDisplay::present(bool urgent) {
    if (!urgent && ++requestsSinceAsked < kRequestsPerAsk) return;
    requestsSinceAsked = 0;
    const bool graphics = adapter.inGraphicsMode();
    const ShownState before = gate.presented();
    const ShownState shown{graphics, graphics ? adapter.changeCount() : screen.version(), statusLine.changes()};
    if (!gate.due({urgent, false, false, shown})) {
        if (urgent) showControls();  // The buttons for the wait that follows.
        return;
    }
    if (shown.status != before.status) drawStatus();
    showControls();
    if (shown.graphics == before.graphics && shown.content == before.content) return;
    if (graphics) {
        drawPicture();
    } else {
        drawText();
    }
}

// Each palette entry as the four bytes of a canvas pixel in one word (red in the lowest byte, as
// WebAssembly's memory is little-endian), so that a pixel is one load and one store.
void CanvasDisplay::drawPicture() {
    const Frame frame = frameOf(adapter);
    std::array<std::uint32_t, 256> words{};
    for (std::size_t entry = 0; entry < words.size(); ++entry) {
        const Rgb& colour = frame.colours[entry];
        words[entry] = std::uint32_t{colour.red} | std::uint32_t{colour.green} << 8 | std::uint32_t{colour.blue} << 16 |
                       std::uint32_t{0xFF} << 24;
    }
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    rgba.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) rgba[i] = words[frame.pixels[i]];
    showPicture(reinterpret_cast<const std::uint8_t*>(rgba.data()), frame.width, frame.height);
}

void CanvasDisplay::drawText() { showText(canvasText(screen).c_str(), screen.cursorColumn(), screen.cursorRow()); }

void CanvasDisplay::drawStatus() {
    const Status& status = statusLine.status();
    const PictureRect cell = status.selectedCell ? *status.selectedCell : PictureRect{0, 0, 0, 0};
    showStatusOnPage(itemsOnLines(status).c_str(), cell.x0, cell.y0, cell.x1, cell.y1);
}

void CanvasDisplay::showControls() {
    if (statusLine.changes() == controlsStatus) return;
    controlsStatus = statusLine.changes();
    std::string controls = pageButtons(statusLine.status().prompt);
    if (controls == shownControls) return;
    shownControls = std::move(controls);
    showControlsOnPage(shownControls.c_str());
}
