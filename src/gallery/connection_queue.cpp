#include "gallery/connection_queue.h"

#include <system_error>

namespace {

thread_local bool refusingHere = false;

// Threads that only answer 503: a client that opens a refused connection and sends nothing holds
// one until its read times out.
constexpr int kRefusingThreads = 4;

}  // namespace

// A system that refuses a thread (a process limit, as in a container) leaves the queue with the
// threads that started: connections are admitted to that many, and served one at a time by the
// listening thread itself when none started.
ConnectionQueue::ConnectionQueue(std::size_t limit)
    : most(startThreads(limit, false)), refusers(startThreads(kRefusingThreads, true)) {}

ConnectionQueue::~ConnectionQueue() { shutdown(); }

std::size_t ConnectionQueue::startThreads(std::size_t count, bool refuse) {
    auto& queue = refuse ? refused : waiting;
    for (std::size_t started = 0; started < count; ++started) {
        try {
            threads.emplace_back([this, &queue, refuse] { serve(queue, refuse); });
        } catch (const std::system_error&) {
            return started;
        }
    }
    return count;
}

void ConnectionQueue::enqueue(std::function<void()> connection) {
    if (most == 0) {
        connection();
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (admitted < 2 * most || refusers == 0) {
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
