#include "platform/posix/tty_key_source.h"

#include <algorithm>
#include <utility>

TtyKeySource::TtyKeySource(std::string_view typedAhead, Clock& time, ReplyListener replied)
    : clock(time),
      input(0, StdinReader::kPollIntervalMs, &time),
      listener(std::move(replied)),
      lastByteMs(time.milliseconds()) {
    for (const char byte : typedAhead) decoder.feed(static_cast<std::uint8_t>(byte));
    handOverReplies();
}

void TtyKeySource::handOverReplies() {
    while (decoder.hasReply()) {
        const std::string reply = decoder.takeReply();
        if (listener) listener(reply);
    }
}

void TtyKeySource::takeAvailable() {
    if (input.empty()) return;
    while (!input.empty()) decoder.feed(input.take());
    handOverReplies();
    lastByteMs = clock.milliseconds();
}

int TtyKeySource::sequenceTimeoutMs() const { return decoder.onlyEscape() ? kEscapeTimeoutMs : kOpenSequenceTimeoutMs; }

// A sequence still open after its timeout is finished: a lone Esc becomes 27, anything else is dropped.
void TtyKeySource::expireEscape() {
    if (!decoder.inSequence()) return;
    if (clock.milliseconds() - lastByteMs >= sequenceTimeoutMs()) decoder.timeout();
}

// While a sequence is open the wait is no longer than what is left of its timeout, so that it ends in time.
std::optional<Key> TtyKeySource::nextKey(int timeoutMs) {
    if (!decoder.hasKey()) {
        if (input.atEnd()) {
            if (decoder.inSequence()) decoder.timeout();
        } else {
            int wait = timeoutMs;
            if (decoder.inSequence()) {
                const auto left = static_cast<int>(
                    std::max<std::int64_t>(lastByteMs + sequenceTimeoutMs() - clock.milliseconds(), 0));
                wait = timeoutMs < 0 ? left : std::min(timeoutMs, left);
            }
            input.fill(wait);
            takeAvailable();
            expireEscape();
        }
    }
    if (!decoder.hasKey()) return std::nullopt;
    return decoder.takeKey();
}
