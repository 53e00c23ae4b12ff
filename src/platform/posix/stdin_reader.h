#pragma once

#include <cstdint>
#include <deque>

#include "platform/monotonic_clock.h"

// Bytes from standard input (or another descriptor), read as they become available.
//
// A test for input (a fill that does not wait) makes at most one system call per pollIntervalMs
// while none comes: after a poll that found nothing, the tests of the next interval answer from
// memory, and reading the monotonic clock costs no system call. A drawing tests the keyboard after
// every other row, hundreds of times a frame, so this is what keeps those tests cheap; a key that
// comes meanwhile is seen at most an interval late, as if it had been typed a moment later. Bytes
// already read are there at once, and a poll that found input is followed by the next at once, so
// input that is all there (a file, a full pipe) is read exactly as before. Waits always poll.
class StdinReader {
public:
    static constexpr int kPollIntervalMs = 1;

    // time: the clock that spaces the polls; the system's monotonic clock when none is given.
    explicit StdinReader(int readFrom = 0, int pollIntervalMs = kPollIntervalMs, Clock* time = nullptr)
        : descriptor(readFrom), pollInterval(pollIntervalMs), clock(time != nullptr ? *time : systemClock) {}
    StdinReader(const StdinReader&) = delete;
    StdinReader& operator=(const StdinReader&) = delete;

    // Waits up to timeoutMs (0: a test; negative: without limit) for input and takes what is there.
    // False when nothing came in time; the end of input counts as having come.
    bool fill(int timeoutMs);

    bool atEnd() const { return ended && bytes.empty(); }
    bool empty() const { return bytes.empty(); }
    std::uint8_t front() const { return bytes.front(); }
    std::uint8_t take() {
        const std::uint8_t byte = bytes.front();
        bytes.pop_front();
        return byte;
    }

private:
    bool poll(int timeoutMs);

    int descriptor;
    std::int64_t pollInterval;
    MonotonicClock systemClock;
    Clock& clock;
    std::deque<std::uint8_t> bytes;
    bool ended = false;
    bool quiet = false;  // The last poll found nothing, at quietSince (the clock's milliseconds).
    std::int64_t quietSince = 0;
};
