#include "platform/sdl/sdl_key_source.h"

std::optional<std::uint8_t> SdlKeySource::nextCode(int timeoutMs) {
    if (!closed && keys.empty()) window.collectInput(keys, closed, timeoutMs);
    if (closed || keys.empty()) return std::nullopt;
    const std::uint8_t key = keys.front();
    keys.pop_front();
    return key;
}
