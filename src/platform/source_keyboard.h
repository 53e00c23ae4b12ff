#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/word_splitter.h"

// The keyboard over any key source. It gives the display its chances to present: before every wait
// for a key, so the user sees the finished picture, while the wait goes on, and at every poll, which
// drawing makes every few rows, except in the dwell's length after a dwell, when the next grid of
// the automatic loop is being drawn. At the end of input a key is always waiting and it reads as
// kEndOfInputKey. The file-name prompt reads an edited, echoed line from a source someone types on,
// and a raw line from any other.
class SourceKeyboard final : public Keyboard {
public:
    // How long one wait on the source lasts before the display may present again.
    static constexpr int kWaitSliceMs = 100;

    // dwellMs: how long keyWaitingAfterDwell keeps a picture in sight; 0 where nobody watches.
    SourceKeyboard(KeySource& keys, Display& shown, Console& echoTo, Clock& time, int dwellMs = 0)
        : source(keys), display(shown), echo(echoTo), clock(time), dwell(dwellMs) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    bool keyWaitingAfterDwell() override;
    std::string readWord(std::size_t maxLength) override;

private:
    int nextCode();  // -1 at the end of input.

    KeySource& source;
    Display& display;
    Console& echo;
    Clock& clock;
    std::int64_t dwell;
    std::int64_t quietUntil = 0;  // Polls before it, in the clock's milliseconds, do not present.
    std::optional<std::uint8_t> pending;
    WordSplitter words;
};
