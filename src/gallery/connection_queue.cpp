#include "gallery/connection_queue.h"

namespace {

thread_local bool refusingHere = false;

// Threads that only answer 503: a client that opens a refused connection and sends nothing holds
// one until its read times out.
constexpr int kRefusingThreads = 4;

}  // namespace

ConnectionQueue::ConnectionQueue(std::size_t limit) : most(limit) {
    for (std::size_t i = 0; i < limit; ++i) threads.emplace_back([this] { serve(waiting, false); });
    for (int i = 0; i < kRefusingThreads; ++i) threads.emplace_back([this] { serve(refused, true); });
}

ConnectionQueue::~ConnectionQueue() { shutdown(); }

void ConnectionQueue::enqueue(std::function<void()> connection) {
    {
        std::lock_guard lock(mutex);
        if (admitted < 2 * most) {
            ++admitted;
            waiting.push_back(std::move(connection));
        } else {
            refused.push_back(std::move(connection));
        }
    }
    ready.notify_all();
}

void ConnectionQueue::shutdown() {
    {
        std::lock_guard lock(mutex);
        if (ending && threads.empty()) return;
        ending = true;
    }
    ready.notify_all();
    for (std::thread& thread : threads) thread.join();
    threads.clear();
}

bool ConnectionQueue::refusing() { return refusingHere; }

void ConnectionQueue::serve(std::deque<std::function<void()>>& queue, bool refuse) {
    refusingHere = refuse;
    for (;;) {
        std::function<void()> connection;
        {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return ending || !queue.empty(); });
            // Connections already accepted are served before the threads end.
            if (queue.empty()) return;
            connection = std::move(queue.front());
            queue.pop_front();
        }
        connection();
        if (!refuse) {
            std::lock_guard lock(mutex);
            --admitted;
        }
    }
}
