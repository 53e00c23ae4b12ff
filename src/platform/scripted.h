#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/emulated_adapter.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/word_splitter.h"

// Keys that arrive at chosen polls. A key queued with atPoll n is waiting from the n-th call of
// keyWaiting on (0: at once); waitKey takes the next key whenever it was due, as time passes while
// the program waits. Once the script is used up nothing is waiting and waitKey gives 'q'; after
// endLikeAPipe() a key is then always waiting, as at the end of piped input.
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
    std::string readWord() override;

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

// Keeps every byte written to it.
class RecordingConsole final : public Console {
public:
    void write(std::string_view text) override { recorded.append(text); }
    void flush() override { ++flushes; }

    std::string recorded;
    int flushes = 0;
};

class ScriptedClock final : public Clock {
public:
    std::int32_t hundredths() override { return reading; }
    std::int32_t reading = 0;
};

// A whole scripted platform, installed for as long as it lives: files go to the given folder.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(const std::string& folder = {});

    ScriptedKeyboard keyboard;
    RecordingConsole console;
    ScriptedClock clock;
    PosixFileSystem files;
    EmulatedAdapter adapter;

private:
    PlatformInstallation installation;
};
