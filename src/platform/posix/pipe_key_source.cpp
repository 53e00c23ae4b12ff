#include "platform/posix/pipe_key_source.h"

std::optional<Key> PipeKeySource::nextKey(int timeoutMs) {
    if (input.empty()) input.fill(timeoutMs);
    if (input.empty()) return std::nullopt;
    const std::uint8_t byte = input.take();
    if (byte != 0) return characterKey(byte);
    if (input.empty()) input.fill(0);
    if (input.empty() || input.front() == 0) return Key{0, 0};
    return Key{0, input.take()};
}
