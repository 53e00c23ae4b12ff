#include "platform/posix/tty_key_source.h"

#include <algorithm>

TtyKeySource::TtyKeySource(std::string_view typedAhead, Clock& time)
    : clock(time), input(0, StdinReader::kPollIntervalMs, &time), lastByteMs(time.milliseconds()) {
    for (const char byte : typedAhead) decoder.feed(static_cast<std::uint8_t>(byte));
}

void TtyKeySource::takeAvailable() {
    if (input.empty()) return;
    while (!input.empty()) decoder.feed(input.take());
    lastByteMs = clock.milliseconds();
}

// A sequence still open after the escape timeout is finished: a lone Esc becomes 27.
void TtyKeySource::expireEscape() {
    if (!decoder.inSequence()) return;
    if (clock.milliseconds() - lastByteMs >= kEscapeTimeoutMs) decoder.timeout();
}

// While a sequence is open the wait is no longer than the escape timeout, so that it ends in time.
std::optional<std::uint8_t> TtyKeySource::nextCode(int timeoutMs) {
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
