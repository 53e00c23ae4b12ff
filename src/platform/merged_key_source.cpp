#include "platform/merged_key_source.h"

#include <algorithm>

std::optional<std::uint8_t> MergedKeySource::from(KeySource& source, int timeoutMs) {
    const std::optional<std::uint8_t> code = source.nextCode(timeoutMs);
    if (code) secondCodeFrom = *code == 0 ? &source : nullptr;
    return code;
}

std::optional<std::uint8_t> MergedKeySource::nextCode(int timeoutMs) {
    if (primary.ended()) return std::nullopt;
    int left = timeoutMs;
    if (secondCodeFrom != nullptr) {
        KeySource& source = *secondCodeFrom;
        if (auto code = from(source, timeoutMs)) return code;
        if (timeoutMs == 0 && !source.ended()) return std::nullopt;
        // A code that did not follow its 0 within a whole wait belongs to no two-code key, and the
        // other source must not wait on it for ever (a closed window still ends the input).
        secondCodeFrom = nullptr;
        left = 0;
    }
    for (;;) {
        if (auto code = from(primary, 0)) return code;
        if (primary.ended()) return std::nullopt;
        if (auto code = from(secondary, 0)) return code;
        if (left <= 0) return std::nullopt;
        const int slice = std::min(left, kSliceMs);
        left -= slice;
        if (auto code = from(primary, slice)) return code;
    }
}
