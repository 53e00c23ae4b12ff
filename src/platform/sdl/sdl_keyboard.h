#pragma once

#include <deque>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_window.h"
#include "platform/word_splitter.h"

// Keys from the window and, when there is one, from the terminal the program was started from.
// The end of standard input is no key here; closing the window is, and from then on a key is
// always waiting and it reads as 'q', so the program leaves through its normal shutdown.
class SdlKeyboard final : public Keyboard {
public:
    SdlKeyboard(SdlWindow& keysFrom, Keyboard* alsoFrom, Console& echoTo)
        : window(keysFrom), terminalKeys(alsoFrom), echo(echoTo) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    std::string readWord() override;

private:
    static constexpr int kWaitSliceMs = 20;
    int nextKey();  // -1 once the window is closed.

    SdlWindow& window;
    Keyboard* terminalKeys;
    Console& echo;
    std::deque<std::uint8_t> keys;
    bool closed = false;
    WordSplitter words;
};
