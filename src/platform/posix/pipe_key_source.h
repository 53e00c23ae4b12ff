#pragma once

#include "platform/key_source.h"
#include "platform/posix/stdin_reader.h"

// Keys from a standard input that is no terminal (a pipe or a file), whose bytes are the PC's key
// codes as they are: each byte is the character of one key, except that a NUL byte and the byte
// after it are one named key (0 and its scan code). A NUL that another NUL follows, or that no byte
// follows at once, is the code 0 alone ({0, 0}), which the next byte follows as a key of its own, so
// that the codes read are the bytes in every case. No one types here: the file-name prompt takes
// the next line as it is.
class PipeKeySource final : public KeySource {
public:
    // Standard input, or another descriptor; pollIntervalMs as for StdinReader.
    explicit PipeKeySource(int descriptor = 0, int pollIntervalMs = StdinReader::kPollIntervalMs)
        : input(descriptor, pollIntervalMs) {}

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return input.atEnd(); }
    bool interactive() const override { return false; }

private:
    StdinReader input;
};
