#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/word_splitter.h"

// Keys that arrive at chosen polls. A key queued with atPoll n is waiting from the n-th call of
// keyWaiting on (0: at once); waitKey takes the next key whenever it was due, as time passes while
// the program waits. Once the script is used up nothing is waiting and waitKey gives
// kEndOfInputKey; after endLikeAPipe() a key is then always waiting, as at the end of piped input.
class ScriptedKeyboard final : public Keyboard {
public:
    void addKey(std::uint8_t code, long atPoll = 0) { keys.push_back({code, atPoll}); }
    void addKeys(std::string_view codes) {
        for (const char c : codes) addKey(static_cast<std::uint8_t>(c));
    }
    void addLine(std::string line) { lines.push_back(std::move(line)); }
    void endLikeAPipe() { endIsKey = true; }

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    std::string readWord(std::size_t maxLength) override;

    long polls() const { return pollCount; }
    std::size_t keysLeft() const { return keys.size(); }

private:
    struct Key {
        std::uint8_t code;
        long atPoll;
    };
    std::deque<Key> keys;
    std::deque<std::string> lines;
    WordSplitter words;
    long pollCount = 0;
    bool endIsKey = false;
};
