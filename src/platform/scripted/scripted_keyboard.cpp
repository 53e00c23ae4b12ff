#include "platform/scripted/scripted_keyboard.h"

std::uint8_t ScriptedKeyboard::waitKey() {
    if (keys.empty()) return kEndOfInputKey;
    const std::uint8_t code = keys.front().code;
    keys.pop_front();
    return code;
}

bool ScriptedKeyboard::keyWaiting() {
    ++pollCount;
    if (keys.empty()) return endIsKey;
    return keys.front().atPoll <= pollCount;
}

std::string ScriptedKeyboard::readWord(std::size_t maxLength) {
    return words.nextWord(maxLength, [this]() -> std::optional<std::string> {
        if (lines.empty()) return std::nullopt;
        std::string line = std::move(lines.front());
        lines.pop_front();
        return line;
    });
}
