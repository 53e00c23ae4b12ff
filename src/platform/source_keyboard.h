#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/word_splitter.h"

// The keyboard over any key source, and the one place where a key becomes the PC's codes: a
// character, or 0 and then the scan code of a named key, which waits as a key of its own once the
// 0 has been read. It gives the display its chances to present: before every wait for a key, so
// the user sees the finished picture, while the wait goes on, and at every poll, which drawing
// makes every few rows, except in the dwell's length after a dwell, when the next grid of the
// automatic loop is being drawn. At the end of input a key is always waiting and it reads as
// kEndOfInputKey. The file-name prompt reads an edited, echoed line from a source someone types on,
// and a raw line of codes from any other.
class SourceKeyboard final : public Keyboard {
public:
    // How long one wait on the source lasts before the display may present again.
    static constexpr int kWaitSliceMs = 100;

    // dwellMs: how long keyWaitingAfterDwell keeps a picture in sight; 0 where nobody watches. The
    // clock measures the dwell.
    SourceKeyboard(KeySource& keys, Display& shown, Console& echoTo, Clock& time, int dwellMs = 0)
        : source(keys), display(shown), echo(echoTo), clock(time), dwell(dwellMs) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    bool keyWaitingAfterDwell() override;
    std::string readWord(std::size_t maxLength) override;
    bool answeredFromEndOfInput() const override { return endAnswered; }

    // Whether a key taken from the source, or the scan code of one, is still to be read.
    bool holdsKey() const { return pending.has_value(); }

private:
    bool waitForKey();  // False at the end of input.
    int nextCode();     // -1 at the end of input.
    std::optional<Key> nextLineKey();

    KeySource& source;
    Display& display;
    Console& echo;
    Clock& clock;
    int dwell;
    std::int64_t quietUntilMs = 0;  // Polls before it do not present.
    bool quiet = false;             // quietUntilMs has not been seen to pass; the clock is read only then.
    std::optional<Key> pending;
    WordSplitter words;
    bool endAnswered = false;
};
