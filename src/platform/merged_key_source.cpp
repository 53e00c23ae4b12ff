#include "platform/merged_key_source.h"

#include <algorithm>

std::optional<Key> MergedKeySource::nextKey(int timeoutMs) {
    int left = timeoutMs;
    for (;;) {
        if (primary.ended()) return std::nullopt;
        if (auto key = primary.nextKey(0)) return key;
        if (primary.ended()) return std::nullopt;
        if (auto key = secondary.nextKey(0)) return key;
        if (left <= 0) return std::nullopt;
        const int slice = std::min(left, kSliceMs);
        left -= slice;
        if (auto key = primary.nextKey(slice)) return key;
    }
}
