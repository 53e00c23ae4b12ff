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
    if (dwell.count() <= 0 || std::chrono::steady_clock::now() >= quietUntil) display.present(false);
    if (!pending && !source.ended()) pending = source.nextCode(0);
    return pending.has_value() || source.ended();
}

// The whole dwell is spent waiting on the source, which returns as soon as a key comes.
bool SourceKeyboard::keyWaitingAfterDwell() {
    if (dwell.count() <= 0) return keyWaiting();
    display.present(true);
    const auto end = std::chrono::steady_clock::now() + dwell;
    while (!pending && !source.ended()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pending = source.nextCode(static_cast<int>(left.count()));
    }
    quietUntil = std::chrono::steady_clock::now() + dwell;
    return pending.has_value() || source.ended();
}

std::string SourceKeyboard::readWord(std::size_t maxLength) {
    display.present(true);
    const auto next = [this] { return nextCode(); };
    return words.nextWord(maxLength,
                          [&] { return source.interactive() ? readEditedLine(next, echo) : readRawLine(next); });
}
