#pragma once

#include <optional>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/key_source.h"
#include "platform/keyboard.h"
#include "platform/word_splitter.h"

// The keyboard over any key source. It gives the display its chances to present: before every wait
// for a key, so the user sees the finished picture, while the wait goes on, and at every poll, which
// drawing makes every few rows. At the end of input a key is always waiting and it reads as
// kEndOfInputKey. The file-name prompt reads an edited, echoed line from a source someone types on,
// and a raw line from any other.
class SourceKeyboard final : public Keyboard {
public:
    // How long one wait on the source lasts before the display may present again.
    static constexpr int kWaitSliceMs = 100;

    SourceKeyboard(KeySource& keys, Display& shown, Console& echoTo) : source(keys), display(shown), echo(echoTo) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    std::string readWord(std::size_t maxLength) override;

private:
    int nextCode();  // -1 at the end of input.

    KeySource& source;
    Display& display;
    Console& echo;
    std::optional<std::uint8_t> pending;
    WordSplitter words;
};
