#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/key_source.h"
#include "platform/posix/stdin_reader.h"

// Keys from a terminal in raw mode, decoded into keys. A lone Esc still alone after
// kEscapeTimeoutMs becomes 27; a sequence begun and still open after kOpenSequenceTimeoutMs, such
// as a reply cut off, is dropped (a terminal's reply that comes in pieces, across reads or a slow
// line, still ends in time); at the end of input an open sequence is finished at once. The
// terminal's replies go to whoever waits for them. Someone types here, so the file-name prompt
// edits and echoes its line.
class TtyKeySource final : public KeySource {
public:
    static constexpr int kEscapeTimeoutMs = 50;
    static constexpr int kOpenSequenceTimeoutMs = 250;
    using ReplyListener = std::function<void(const std::string& reply)>;

    // typedAhead: bytes already read from the terminal (keys typed while it was asked questions at
    // start); they come first. The clock times the escape timeout and spaces the polls. Replies go
    // to replied, where one is given; otherwise they are dropped.
    TtyKeySource(std::string_view typedAhead, Clock& clock, ReplyListener replied = {});

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return input.atEnd() && !decoder.inSequence() && !decoder.hasKey(); }
    bool interactive() const override { return true; }

private:
    void takeAvailable();
    void expireEscape();
    void handOverReplies();
    int sequenceTimeoutMs() const;

    Clock& clock;
    StdinReader input;
    KeyDecoder decoder;
    ReplyListener listener;
    std::int64_t lastByteMs;
};
