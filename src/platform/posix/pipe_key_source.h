#pragma once

#include "platform/key_source.h"
#include "platform/posix/stdin_reader.h"

// Keys from a standard input that is no terminal (a pipe or a file): each byte is one key, waiting
// while bytes are available. No one types here: the file-name prompt takes the next line as it is.
class PipeKeySource final : public KeySource {
public:
    // Standard input, or another descriptor; pollIntervalMs as for StdinReader.
    explicit PipeKeySource(int descriptor = 0, int pollIntervalMs = StdinReader::kPollIntervalMs)
        : input(descriptor, pollIntervalMs) {}

    std::optional<std::uint8_t> nextCode(int timeoutMs) override;
    bool ended() const override { return input.atEnd(); }
    bool interactive() const override { return false; }

private:
    StdinReader input;
};
