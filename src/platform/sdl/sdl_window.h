#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/key.h"
#include "platform/monotonic_clock.h"
#include "platform/present_gate.h"
#include "platform/screen_layout.h"
#include "platform/status_line.h"
#include "platform/text_screen.h"

// A window titled "Zorvane" that shows the adapter's picture in graphics mode and the text screen in
// text mode, kept at 4:3 with nearest-neighbour scaling (whole multiples where they fit), resizable.
// It opens at the largest whole multiple that fits in about four fifths of the desktop, and draws the
// text screen with its font rendered at the size shown. A bar below the picture or the text screen
// shows the status line, as many of its items as the window's width holds, and in the grid the
// selected cell has a frame of a light and a dark ring drawn over the picture; neither reaches video
// memory.
// It presents as the present gate says: at most about 30 times a second while drawing and always
// before a wait for a key.
class SdlWindow final : public Display {
public:
    // Null when no real display can be opened (SDL's offscreen and dummy drivers do not count). Only
    // asked when a desktop announces itself (window_loader.h), so that SDL never takes over a bare console.
    static std::unique_ptr<SdlWindow> open(const EmulatedAdapter& adapter, const TextScreen& screen);
    ~SdlWindow() override;

    void modeSet(std::int32_t mode) override;
    void present(bool urgent) override;
    void close() override;
    void showStatus(const KeptStatusLine& line) override { status = &line; }

    // Takes the window's events, waiting up to timeoutMs for one: keys (typed keys, and a clicked
    // grid cell's digit in graphics mode) are appended to keys; closing the window sets
    // closed. Redraws when the window was exposed or resized.
    void collectInput(std::deque<Key>& keys, bool& closed, int timeoutMs);

    struct Resources;

private:
    SdlWindow(const EmulatedAdapter& adapter, const TextScreen& screen, std::unique_ptr<Resources> resources);
    void draw();
    void drawPicture();
    void drawText();
    void drawStatus();
    void drawSelectedCell();
    ScreenLayout layout() const;

    const EmulatedAdapter& adapter;
    const TextScreen& screen;
    std::unique_ptr<Resources> sdl;
    const KeptStatusLine* status = nullptr;
    MonotonicClock clock;
    PresentGate gate{clock};
    char suppressedText = 0;
};
