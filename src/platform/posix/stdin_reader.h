#pragma once

#include <cstdint>
#include <deque>

// Bytes from standard input, read as they become available.
class StdinReader {
public:
    // Waits up to timeoutMs (negative: without limit) for input and takes what is there. False when
    // nothing came in time; the end of input counts as having come.
    bool fill(int timeoutMs);

    bool atEnd() const { return ended && bytes.empty(); }
    bool empty() const { return bytes.empty(); }
    std::uint8_t take() {
        const std::uint8_t byte = bytes.front();
        bytes.pop_front();
        return byte;
    }

private:
    std::deque<std::uint8_t> bytes;
    bool ended = false;
};
