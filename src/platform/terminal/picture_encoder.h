#pragma once

#include <string>
#include <string_view>

#include "platform/frame.h"

// The part of a terminal that a picture may take, and what the terminal said about its cells.
struct TerminalCanvas {
    int columns = 80, rows = 24;                    // Character cells, from the top-left corner.
    int cellWidthPx = 0, cellHeightPx = 0;          // 0 when the terminal did not tell.
    int maxImageWidthPx = 0, maxImageHeightPx = 0;  // The largest image it shows; 0: no limit told.
};

// How many pixels across and down the terminal shows a picture with; shown pixel i of n covers the
// source pixels that coveredSpan(i, n, source size) says (box_filter.h).
struct ShownPixels {
    int across, down;
};

// Turns pictures into what a terminal shows them with: half-block characters, sixel images or kitty
// graphics. An encoder remembers what it sent, so that a redraw sends only what changed where its
// protocol allows it.
class PictureEncoder {
public:
    virtual ~PictureEncoder();

    // A new place to draw in: the next picture is sent whole.
    virtual void resize(const TerminalCanvas& canvas) = 0;
    // The terminal's screen was cleared or replaced: the next picture is sent whole.
    virtual void forget() = 0;
    // Appends to out what brings the terminal from the last picture sent to this one.
    virtual void encode(const FrameView& frame, std::string& out) = 0;
    // The shown pixels of a picture of width x height on the current canvas.
    virtual ShownPixels shownPixels(int width, int height) const = 0;
    // Appends to out what takes the picture off the screen, before the screen shows text again.
    virtual void erase(std::string& out) = 0;
    // Whether a present is to be one synchronised update (DEC mode 2026) to be shown whole; false
    // for a protocol whose commands are shown only once they are complete anyway.
    virtual bool wantsSynchronisedUpdate() const { return true; }
    // Pixel protocols are paced by the terminal: what encode appends then asks the terminal for an
    // answer once it has taken the frame, and acknowledges tells whether a reply is that answer.
    // Half blocks, which are small, are not paced.
    virtual bool pacedByAnswers() const { return false; }
    virtual bool acknowledges(std::string_view reply) const {
        (void)reply;
        return false;
    }
};
