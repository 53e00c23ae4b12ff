#pragma once

#include <cstdint>
#include <optional>

// Where key codes come from: a terminal, a pipe, a window. A source only delivers codes; what
// waiting, presenting and the end of input mean is decided once, in SourceKeyboard. A source that
// decodes two-code keys (0 and a scan code) has both codes ready together.
class KeySource {
public:
    virtual ~KeySource();
    // The next code, waiting up to timeoutMs for one (0: only what is there); nothing if none came.
    virtual std::optional<std::uint8_t> nextCode(int timeoutMs) = 0;
    // No code will ever come again (the end of a pipe, a closed window).
    virtual bool ended() const = 0;
    // Someone types: typed lines are edited and echoed.
    virtual bool interactive() const = 0;
};
