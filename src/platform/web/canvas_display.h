#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/present_gate.h"
#include "platform/status_line.h"
#include "platform/text_screen.h"

// Shows the adapter on the page's canvas of 640 x 480: the picture in graphics mode, the 80 x 25
// text screen in text mode. In both modes the status line goes below the canvas, all its items,
// wrapped between them, and in the grid the frame of the selected cell over the canvas, both page
// elements of their own, so that the canvas always holds exactly the picture. It presents as the
// present gate says (at most once a frame while drawing and always before a wait for a key),
// together with the buttons for the prompt that the status carries; the browser paints the page
// when the program next gives it its turn.
class CanvasDisplay final : public Display {
public:
    CanvasDisplay(const EmulatedAdapter& adapter, const TextScreen& screen, const KeptStatusLine& status, Clock& clock);

    void modeSet(std::int32_t mode) override;
    void present(bool urgent) override;
    void close() override {}

private:
    void drawPicture();
    void drawText();
    void drawStatus();
    void showControls();

    const EmulatedAdapter& adapter;
    const TextScreen& screen;
    const KeptStatusLine& statusLine;
    // A drawing asks for a present at each of its polls, and the gate reads the browser's clock,
    // which costs about a microsecond; only one such request in this many is put to it.
    static constexpr int kRequestsPerAsk = 8;
    int requestsSinceAsked = 0;
    std::vector<std::uint32_t> rgba;  // The picture as the canvas takes it: red, green, blue, alpha.
    PresentGate gate;
    std::string shownControls;  // The buttons for the prompt, as the page has them, made for this
    std::uint64_t controlsStatus = ~std::uint64_t{0};  // change of the status line.
};

// The text screen as the canvas draws it: its rows joined by line ends, with every byte that is
// not printable ASCII shown as '?'.
std::string canvasText(const TextScreen& screen);
