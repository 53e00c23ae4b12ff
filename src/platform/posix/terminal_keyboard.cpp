#include "platform/posix/terminal_keyboard.h"

#include "platform/line_editor.h"

namespace {
constexpr int kIdleIntervalMs = 100;
}  // namespace

void TerminalKeyboard::takeAvailable() {
    if (input.empty()) return;
    while (!input.empty()) decoder.feed(input.take());
    lastByteTime = std::chrono::steady_clock::now();
}

// A sequence still open after the escape timeout is finished: a lone Esc becomes 27.
void TerminalKeyboard::expireEscape() {
    if (!decoder.inSequence()) return;
    if (std::chrono::steady_clock::now() - lastByteTime >= std::chrono::milliseconds(kEscapeTimeoutMs)) {
        decoder.timeout();
    }
}

int TerminalKeyboard::nextKey() {
    for (;;) {
        if (decoder.hasKey()) return decoder.takeKey();
        if (input.atEnd()) {
            if (!decoder.inSequence()) return -1;
            decoder.timeout();
            continue;
        }
        const bool pending = decoder.inSequence();
        const bool came = input.fill(pending ? kEscapeTimeoutMs : kIdleIntervalMs);
        takeAvailable();
        if (pending) expireEscape();
        if (!came && !pending && idle) idle();
    }
}

std::uint8_t TerminalKeyboard::waitKey() {
    const int key = nextKey();
    return key < 0 ? std::uint8_t{'q'} : static_cast<std::uint8_t>(key);
}

bool TerminalKeyboard::keyWaiting() {
    if (!decoder.hasKey()) {
        input.fill(0);
        takeAvailable();
        expireEscape();
    }
    return decoder.hasKey() || (endIsKey && input.atEnd());
}

std::string TerminalKeyboard::readWord() {
    return words.nextWord([this] { return readEditedLine([this] { return nextKey(); }, echo); });
}
