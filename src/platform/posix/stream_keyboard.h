#pragma once

#include <functional>

#include "platform/keyboard.h"
#include "platform/posix/stdin_reader.h"
#include "platform/word_splitter.h"

// Keys from a standard input that is no terminal (a pipe or a file): each byte is one key, waiting
// while bytes are available. At the end of input a key is always waiting and it reads as 'q', so the
// program leaves through its normal shutdown, unless endIsKey is false (another source of keys goes
// on). The file-name prompt takes the next line.
class StreamKeyboard final : public Keyboard {
public:
    // idle runs about ten times a second while waitKey waits.
    explicit StreamKeyboard(std::function<void()> whileWaiting = {}, bool endOfInputIsKey = true)
        : idle(std::move(whileWaiting)), endIsKey(endOfInputIsKey) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    std::string readWord() override;

private:
    std::optional<std::string> readLine();

    StdinReader input;
    WordSplitter words;
    std::function<void()> idle;
    bool endIsKey;
};
