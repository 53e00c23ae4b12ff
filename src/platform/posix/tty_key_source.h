#pragma once

#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/key_source.h"
#include "platform/posix/stdin_reader.h"

// Keys from a terminal in raw mode, decoded into PC key codes. An escape sequence still open after
// kEscapeTimeoutMs is finished (a lone Esc becomes 27); at the end of input an open sequence is
// finished at once. Someone types here, so the file-name prompt edits and echoes its line.
class TtyKeySource final : public KeySource {
public:
    static constexpr int kEscapeTimeoutMs = 50;

    // typedAhead: bytes already read from the terminal (keys typed while it was asked questions at
    // start); they come first. The clock times the escape timeout and spaces the polls.
    TtyKeySource(std::string_view typedAhead, Clock& clock);

    std::optional<std::uint8_t> nextCode(int timeoutMs) override;
    bool ended() const override { return input.atEnd() && !decoder.inSequence() && !decoder.hasKey(); }
    bool interactive() const override { return true; }

private:
    void takeAvailable();
    void expireEscape();

    Clock& clock;
    StdinReader input;
    KeyDecoder decoder;
    std::int64_t lastByteMs;
};
