/*
 * Keeps the times of each client's allowed events, oldest first, and allows one more while fewer
 * than the limit lie within the window.
 */
#include "gallery/rate_limit.h"

bool RateLimit::allow(const std::string& client, std::int64_t nowMs) {
    std::lock_guard lock(mutex);
    // Before the reference below is taken, as the sweep may erase that client's entry.
    forgetSilentClients(nowMs);
    std::deque<std::int64_t>& times = events[client];
    while (!times.empty() && times.front() <= nowMs - window) times.pop_front();
    if (static_cast<int>(times.size()) >= most) return false;
    times.push_back(nowMs);
    return true;
}

void RateLimit::forgetSilentClients(std::int64_t nowMs) {
    if (nowMs - lastSweepMs < window) return;
    lastSweepMs = nowMs;
    for (auto it = events.begin(); it != events.end();) {
        if (it->second.empty() || it->second.back() <= nowMs - window) {
            it = events.erase(it);
        } else {
            ++it;
        }
    }
}
