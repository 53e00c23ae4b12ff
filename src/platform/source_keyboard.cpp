#include "platform/source_keyboard.h"

#include <utility>

#include "platform/line_editor.h"

// What changed during the wait, such as the echo of a typed name, is presented as it waits.
bool SourceKeyboard::waitForKey() {
    display.present(true);
    while (!pending) {
        if (source.ended()) return false;
        pending = source.nextKey(kWaitSliceMs);
        display.present(false);
    }
    return true;
}

// A named key's 0 is read first; its scan code stays waiting as a key of its own.
int SourceKeyboard::nextCode() {
    if (!waitForKey()) return -1;
    const Key key = *std::exchange(pending, std::nullopt);
    if (key.character == 0 && key.scanCode != 0) pending = characterKey(key.scanCode);
    return key.character;
}

std::optional<Key> SourceKeyboard::nextLineKey() {
    if (!waitForKey()) return std::nullopt;
    return std::exchange(pending, std::nullopt);
}

std::uint8_t SourceKeyboard::waitKey() {
    const int code = nextCode();
    endAnswered = code < 0;
    return code < 0 ? kEndOfInputKey : static_cast<std::uint8_t>(code);
}

// Right after a dwell the next generation is being drawn: a picture half drawn is not shown then,
// since the finished one follows within a dwell, and a present in the middle of the drawing would
// make it long enough to take many a key meant to stop the loop.
bool SourceKeyboard::keyWaiting() {
    if (quiet && clock.milliseconds() >= quietUntilMs) quiet = false;
    if (dwell <= 0 || !quiet) display.present(false);
    if (!pending && !source.ended()) pending = source.nextKey(0);
    endAnswered = !pending && source.ended();
    return pending.has_value() || source.ended();
}

// The whole dwell is spent waiting on the source, which returns as soon as a key comes.
bool SourceKeyboard::keyWaitingAfterDwell() {
    if (dwell <= 0) return keyWaiting();
    display.present(true);
    const std::int64_t endMs = clock.milliseconds() + dwell;
    while (!pending && !source.ended()) {
        const std::int64_t leftMs = endMs - clock.milliseconds();
        if (leftMs <= 0) break;
        pending = source.nextKey(static_cast<int>(leftMs));
    }
    quietUntilMs = clock.milliseconds() + dwell;
    endAnswered = !pending && source.ended();
    quiet = true;
    return pending.has_value() || source.ended();
}

std::string SourceKeyboard::readWord(std::size_t maxLength) {
    display.present(true);
    std::string word = words.nextWord(maxLength, [this] {
        if (source.interactive()) return readEditedLine([this] { return nextLineKey(); }, echo);
        return readRawLine([this] { return nextCode(); });
    });
    endAnswered = word.empty();
    return word;
}
