#pragma once

#include <chrono>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/key_source.h"
#include "platform/posix/stdin_reader.h"

// Keys from a terminal in raw mode, decoded into keys. An escape sequence still open after
// kEscapeTimeoutMs is finished (a lone Esc becomes 27); at the end of input an open sequence is
// finished at once. Someone types here, so the file-name prompt edits and echoes its line.
class TtyKeySource final : public KeySource {
public:
    static constexpr int kEscapeTimeoutMs = 50;

    // typedAhead: bytes already read from the terminal (keys typed while it was asked questions at
    // start); they come first.
    explicit TtyKeySource(std::string_view typedAhead = {});

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return input.atEnd() && !decoder.inSequence() && !decoder.hasKey(); }
    bool interactive() const override { return true; }

private:
    void takeAvailable();
    void expireEscape();

    StdinReader input;
    KeyDecoder decoder;
    std::chrono::steady_clock::time_point lastByteTime;
};
