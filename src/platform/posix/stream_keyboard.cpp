#include "platform/posix/stream_keyboard.h"

namespace {
constexpr int kIdleIntervalMs = 100;
}

std::uint8_t StreamKeyboard::waitKey() {
    while (input.empty()) {
        if (input.atEnd()) return 'q';
        if (!input.fill(kIdleIntervalMs) && idle) idle();
    }
    return input.take();
}

bool StreamKeyboard::keyWaiting() {
    if (input.empty()) input.fill(0);
    return !input.empty() || (endIsKey && input.atEnd());
}

std::optional<std::string> StreamKeyboard::readLine() {
    std::string line;
    for (;;) {
        while (input.empty() && !input.atEnd()) input.fill(-1);
        if (input.atEnd()) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        const std::uint8_t byte = input.take();
        if (byte == '\n') return line;
        line.push_back(static_cast<char>(byte));
    }
}

std::string StreamKeyboard::readWord() {
    return words.nextWord([this] { return readLine(); });
}
