#include "platform/scripted/scripted_key_source.h"

#include <algorithm>

void ScriptedKeySource::add(Key key, std::int64_t inMs) {
    std::int64_t atMs = clock.nowMs + inMs;
    if (!keys.empty()) atMs = std::max(atMs, keys.back().atMs);
    if (!keys.empty() && keys.back().key == key && keys.back().atMs == atMs) {
        ++keys.back().count;
    } else {
        keys.push_back({key, atMs, 1});
    }
    ++keyCount;
    endedAtAWait = false;
}

void ScriptedKeySource::type(std::string_view characters, std::int64_t inMs) {
    for (const char c : characters) add(characterKey(static_cast<std::uint8_t>(c)), inMs);
}

bool ScriptedKeySource::ended() const {
    if (!keys.empty()) return false;
    return endsWhenUsedUp || endedAtAWait || (endMs && clock.nowMs >= *endMs);
}

std::optional<Key> ScriptedKeySource::nextKey(int timeoutMs) {
    if (keepsTimeouts) timeouts.push_back(timeoutMs);
    if (timeoutMs <= 0) {
        ++pollCount;
        clock.nowMs += pollCostMs;
    } else if (!keys.empty()) {
        clock.nowMs = std::max(clock.nowMs, std::min(clock.nowMs + timeoutMs, keys.front().atMs));
    } else if (endMs) {
        clock.nowMs = std::max(clock.nowMs, std::min(clock.nowMs + timeoutMs, *endMs));
    } else {
        endedAtAWait = true;
    }
    if (keys.empty() || keys.front().atMs > clock.nowMs) return std::nullopt;
    const Key key = keys.front().key;
    if (--keys.front().count == 0) keys.pop_front();
    --keyCount;
    return key;
}
