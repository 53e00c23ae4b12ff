#pragma once

#include "platform/key_source.h"

// Keys from two sources at once, such as a window and the terminal it was started from. The first
// is asked first and its end is the end of input; the second may end earlier without ending the
// input. A wait is spent on the first in short slices, and the second is asked between them.
// Someone types on it.
class MergedKeySource final : public KeySource {
public:
    // The longest single wait on the first source, so that the second is asked often enough.
    static constexpr int kSliceMs = 20;

    MergedKeySource(KeySource& first, KeySource& second) : primary(first), secondary(second) {}

    std::optional<Key> nextKey(int timeoutMs) override;
    bool ended() const override { return primary.ended(); }
    bool interactive() const override { return true; }

private:
    KeySource& primary;
    KeySource& secondary;
};
