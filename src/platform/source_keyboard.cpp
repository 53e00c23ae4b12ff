#include "platform/source_keyboard.h"

#include <utility>

#include "platform/line_editor.h"

// What changed during the wait, such as the echo of a typed name, is presented as it waits.
int SourceKeyboard::nextCode() {
    display.present(true);
    while (!pending) {
        if (source.ended()) return -1;
        pending = source.nextCode(kWaitSliceMs);
        display.present(false);
    }
    return *std::exchange(pending, std::nullopt);
}

std::uint8_t SourceKeyboard::waitKey() {
    const int code = nextCode();
    return code < 0 ? kEndOfInputKey : static_cast<std::uint8_t>(code);
}

bool SourceKeyboard::keyWaiting() {
    display.present(false);
    if (!pending && !source.ended()) pending = source.nextCode(0);
    return pending.has_value() || source.ended();
}

std::string SourceKeyboard::readWord(std::size_t maxLength) {
    display.present(true);
    const auto next = [this] { return nextCode(); };
    return words.nextWord(maxLength,
                          [&] { return source.interactive() ? readEditedLine(next, echo) : readRawLine(next); });
}
