#include "platform/terminal_keyboard.h"

namespace {
constexpr int kIdleIntervalMs = 100;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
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
    return decoder.hasKey() || input.atEnd();
}

std::optional<std::string> TerminalKeyboard::readLine() {
    std::string line;
    for (;;) {
        const int key = nextKey();
        if (key < 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (key == 0) {
            nextKey();  // The scan code of a cursor or function key: not part of a name.
            continue;
        }
        if (key == kEnter || key == kLineFeed) {
            echo.endLine();
            return line;
        }
        if (key == kBackspace) {
            while (!line.empty() && isContinuationByte(line.back())) line.pop_back();
            if (!line.empty()) {
                line.pop_back();
                echo.write("\b \b");
                echo.flush();
            }
            continue;
        }
        if (key < 32) continue;
        line.push_back(static_cast<char>(key));
        echo.writeCharacter(static_cast<char>(key));
        echo.flush();
    }
}

std::string TerminalKeyboard::readWord() {
    return words.nextWord([this] { return readLine(); });
}
