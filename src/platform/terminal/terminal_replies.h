#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/pixel_picture.h"
#include "platform/terminal/terminal_output.h"

// The questions asked of a terminal at start: does it show kitty graphics (a query that loads a
// one-pixel image without keeping it), how large are its cells and its text area in pixels, how
// many sixel colour registers does it have and how large may a sixel image be, and last its primary
// device attributes, which every terminal answers, so that their reply says that the others have
// come if they ever will. Inside tmux or screen the kitty query is left out unless kitty graphics
// are asked for: tmux takes any APC string for the pane's title.
inline constexpr std::string_view kKittyQuestion = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kTerminalQuestions =
    "\x1b[16t"
    "\x1b[14t"
    "\x1b[?1;1;0S"
    "\x1b[?2;1;0S"
    "\x1b[c";

// What a terminal answered, read from the bytes that came back. Replies are taken out wherever they
// stand; every other byte is a key that the user typed meanwhile and is kept, in order, for the
// keyboard. A reply cut off at the end is kept as keys too, since it may be one.
struct TerminalReplies {
    bool deviceAttributes = false;  // The primary device attributes came.
    bool sixel = false;             // They list 4, sixel graphics.
    bool kittyGraphics = false;     // The kitty graphics query was answered OK.
    int colourRegisters = 0;        // Sixel colour registers; 0 when not told.
    int cellWidthPx = 0, cellHeightPx = 0;
    int textWidthPx = 0, textHeightPx = 0;
    int sixelWidthPx = 0, sixelHeightPx = 0;  // The largest sixel image (xterm: 1000 x 1000), at most kMaxSidePx.
    std::string keys;
};

TerminalReplies readReplies(std::string_view bytes);

// The size of a cell in pixels, from the first that tells it of: the terminal's answer about its
// cells, about its text area, the size that it gives the terminal device; within the bounds of
// pixel_picture.h. 0 x 0 when none does.
CellSize cellSizeOf(const TerminalReplies& replies, const TerminalSize& size);
