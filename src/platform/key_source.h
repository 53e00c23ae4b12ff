#pragma once

#include <optional>

#include "platform/key.h"

// Where keys come from: a terminal, a pipe, a window, the page. A source only delivers whole keys;
// what waiting, presenting and the end of input mean, and how a key becomes the PC's codes, is
// decided once, in SourceKeyboard.
class KeySource {
public:
    virtual ~KeySource();
    // The next key, waiting up to timeoutMs for one (0: only what is there); nothing if none came.
    virtual std::optional<Key> nextKey(int timeoutMs) = 0;
    // No key will ever come again (the end of a pipe, a closed window).
    virtual bool ended() const = 0;
    // Someone types: typed lines are edited and echoed.
    virtual bool interactive() const = 0;
};
