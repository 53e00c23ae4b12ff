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

// Right after a dwell the next generation is being drawn: a picture half drawn is not shown then,
// since the finished one follows within a dwell, and a present in the middle of the drawing would
// make it long enough to take many a key meant to stop the loop.
bool SourceKeyboard::keyWaiting() {
    if (dwell <= 0 || clock.milliseconds() >= quietUntil) display.present(false);
    if (!pending && !source.ended()) pending = source.nextCode(0);
    return pending.has_value() || source.ended();
}

// The whole dwell is spent waiting on the source, which returns as soon as a key comes.
bool SourceKeyboard::keyWaitingAfterDwell() {
    if (dwell <= 0) return keyWaiting();
    display.present(true);
    const std::int64_t end = clock.milliseconds() + dwell;
    while (!pending && !source.ended()) {
        const std::int64_t left = end - clock.milliseconds();
        if (left <= 0) break;
        pending = source.nextCode(static_cast<int>(left));
    }
    quietUntil = clock.milliseconds() + dwell;
    return pending.has_value() || source.ended();
}

std::string SourceKeyboard::readWord(std::size_t maxLength) {
    display.present(true);
    const auto next = [this] { return nextCode(); };
    return words.nextWord(maxLength,
                          [&] { return source.interactive() ? readEditedLine(next, echo) : readRawLine(next); });
}
