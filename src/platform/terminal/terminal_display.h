#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/present_gate.h"
#include "platform/status_line.h"
#include "platform/terminal/picture_encoder.h"
#include "platform/terminal/terminal_output.h"

// Shows the adapter's graphics modes in the terminal: the alternate screen with the cursor hidden,
// the picture drawn by the encoder chosen at start (half blocks, sixel or kitty graphics) in all
// rows but the last, which is the status line's (the last two where the picture leaves a row free,
// so that the line wraps there rather than drop items). It presents as the present gate says (at most
// about 30 times a second while drawing goes on, always before the program waits for a key, and
// after a resize, and for sixel and kitty graphics not while the terminal has yet to take the last
// frame: at most one is in flight while drawing goes on); each present is
// one synchronised update (DEC mode 2026), so the terminal shows it whole, without tearing, where
// it knows the mode, unless the encoder's commands are shown whole anyway (kitty graphics). In the
// grid the selected cell is framed in a copy of the picture (selection_frame.h), so a new selection
// alone redraws the picture too; the encoder sends only what the frame changed. Text mode is the
// terminal's main screen: the picture is erased before it. There the status line takes the last
// rows (status_rows.h) from the first present on, the console scrolling above them, and each present
// redraws it when it changed; every way out gives the rows back.
class TerminalDisplay final : public Display {
public:
    // told: the cell size in pixels and the largest image as the terminal said at start (0 where it
    // did not); the cell size is worked out from the text area's pixels instead where the terminal
    // device reports them. Columns and rows are read from the terminal.
    TerminalDisplay(const EmulatedAdapter& adapter, Console& console, TerminalOutput& output, Clock& clock,
                    std::unique_ptr<PictureEncoder> encoder, const TerminalCanvas& told = {});

    void modeSet(std::int32_t mode) override;
    void present(bool urgent) override;
    void close() override;
    void showStatus(const KeptStatusLine& line) override { status = &line; }

    // A reply of the terminal, taken out of the keys: it may say that the terminal has taken the
    // frames sent, so that the next may go.
    void replied(std::string_view reply);

    // How long a frame may go unanswered before the next goes anyway (a terminal that never answers).
    static constexpr std::int64_t kAnswerTimeoutMs = 1000;

private:
    void readSize();
    FrameView shownPicture(const Frame& frame);
    void drawStatus(std::string& out);
    void presentText();
    void leaveGraphics();
    void releaseTextRows();

    const EmulatedAdapter& adapter;
    Console& console;
    TerminalOutput& terminal;
    std::unique_ptr<PictureEncoder> encoder;
    TerminalCanvas told;
    TerminalSize shownSize;
    int pictureStatusRows = 1;  // The status line's rows below the picture.
    int textStatusRows = 0;     // Its rows in text mode; 0 until a present there keeps them.
    std::uint64_t textStatusDrawn = 0;
    const KeptStatusLine* status = nullptr;
    bool showing = false;  // The alternate screen is on and may hold a picture.
    Clock& clock;
    PresentGate gate;
    int framesInFlight = 0;  // Sent and not yet answered, for an encoder whose frames are answered.
    std::int64_t lastFrameMs = 0;
    std::string output;
    std::vector<std::uint8_t> framed;  // The picture with the selection frame drawn in.
};
