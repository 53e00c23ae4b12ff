#pragma once

#include "platform/key_source.h"

// Keys from two sources at once, such as a window and the terminal it was started from. The first
// is asked first and its end is the end of input; the second may end earlier without ending the
// input. Once a source has delivered the 0 of a two-code key, its next code comes before any code
// of the other, so that no key lands between a 0 and its scan code; polls wait for it, and only a
// whole wait in which it does not come lets the other source go on. Someone types on it.
class MergedKeySource final : public KeySource {
public:
    // The longest single wait on the first source, so that the second is asked often enough.
    static constexpr int kSliceMs = 20;

    MergedKeySource(KeySource& first, KeySource& second) : primary(first), secondary(second) {}

    std::optional<std::uint8_t> nextCode(int timeoutMs) override;
    bool ended() const override { return primary.ended(); }
    bool interactive() const override { return true; }

private:
    std::optional<std::uint8_t> from(KeySource& source, int timeoutMs);

    KeySource& primary;
    KeySource& secondary;
    KeySource* secondCodeFrom = nullptr;  // The source whose 0 was delivered last.
};
