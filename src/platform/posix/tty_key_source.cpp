#include "platform/posix/tty_key_source.h"

#include <algorithm>

TtyKeySource::TtyKeySource(std::string_view typedAhead) : lastByteTime(std::chrono::steady_clock::now()) {
    for (const char byte : typedAhead) decoder.feed(static_cast<std::uint8_t>(byte));
}

void TtyKeySource::takeAvailable() {
    if (input.empty()) return;
    while (!input.empty()) decoder.feed(input.take());
    lastByteTime = std::chrono::steady_clock::now();
}

// A sequence still open after the escape timeout is finished: a lone Esc becomes 27.
void TtyKeySource::expireEscape() {
    if (!decoder.inSequence()) return;
    if (std::chrono::steady_clock::now() - lastByteTime >= std::chrono::milliseconds(kEscapeTimeoutMs)) {
        decoder.timeout();
    }
}

// While a sequence is open the wait is no longer than the escape timeout, so that it ends in time.
std::optional<Key> TtyKeySource::nextKey(int timeoutMs) {
    if (!decoder.hasKey()) {
        if (input.atEnd()) {
            if (decoder.inSequence()) decoder.timeout();
        } else {
            input.fill(decoder.inSequence() ? std::min(timeoutMs, kEscapeTimeoutMs) : timeoutMs);
            takeAvailable();
            expireEscape();
        }
    }
    if (!decoder.hasKey()) return std::nullopt;
    return decoder.takeKey();
}
