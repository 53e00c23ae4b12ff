#include "platform/posix/pipe_key_source.h"

std::optional<std::uint8_t> PipeKeySource::nextCode(int timeoutMs) {
    if (input.empty()) input.fill(timeoutMs);
    if (input.empty()) return std::nullopt;
    return input.take();
}
