#pragma once

#include <chrono>
#include <functional>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/posix/stdin_reader.h"
#include "platform/word_splitter.h"

// Keys from a terminal in raw mode, decoded into PC key codes. The file-name prompt reads a line
// with a small echoing editor (printable characters, Backspace, Enter) without leaving raw mode, so
// keys typed ahead are kept. At the end of input a key is waiting and it reads as 'q', unless
// endIsKey is false (another source of keys goes on).
class TerminalKeyboard final : public Keyboard {
public:
    static constexpr int kEscapeTimeoutMs = 50;

    // echo shows the typed file name; idle runs about ten times a second while waitKey waits.
    TerminalKeyboard(Console& echoConsole, std::function<void()> whileWaiting = {}, bool endOfInputIsKey = true)
        : echo(echoConsole), idle(std::move(whileWaiting)), endIsKey(endOfInputIsKey) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    std::string readWord() override;

private:
    int nextKey();  // -1 at the end of input.
    void takeAvailable();
    void expireEscape();

    Console& echo;
    std::function<void()> idle;
    bool endIsKey;
    StdinReader input;
    KeyDecoder decoder;
    WordSplitter words;
    std::chrono::steady_clock::time_point lastByteTime;
};
