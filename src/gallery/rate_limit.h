#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// At most `limit` events a client in any window of windowMs milliseconds: publishes by one client
// address. Safe to share between threads; clients silent for a whole window are forgotten.
class RateLimit {
public:
    RateLimit(int limit, std::int64_t windowMs) : most(limit), window(windowMs) {}

    // Counts one event of the client at nowMs (a steady clock) and says whether it is allowed; a
    // refused event is not counted.
    bool allow(const std::string& client, std::int64_t nowMs);

private:
    void forgetSilentClients(std::int64_t nowMs);

    int most;
    std::int64_t window;
    std::mutex mutex;
    std::unordered_map<std::string, std::deque<std::int64_t>> events;
    std::int64_t lastSweepMs = 0;
};
