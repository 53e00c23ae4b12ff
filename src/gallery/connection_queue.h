#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The HTTP server's connections, each served whole by one of `limit` threads. A connection that
// arrives while every thread is busy waits, up to `limit` of them; one more is served by one of a
// few threads that only answer 503 and close (refusing() says so), so that a flood of connections
// costs a bounded number of threads and the connections admitted are served.
class ConnectionQueue final : public httplib::TaskQueue {
public:
    explicit ConnectionQueue(std::size_t limit);
    ~ConnectionQueue() override;

    void enqueue(std::function<void()> connection) override;
    // Lets the connections being served finish, then ends every thread.
    void shutdown() override;

    // Whether the calling thread serves a connection that is refused.
    static bool refusing();

private:
    // Starts up to count threads serving the waiting (or refused) connections; how many started.
    std::size_t startThreads(std::size_t count, bool refuse);
    void serve(std::deque<std::function<void()>>& queue, bool refuse);

    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> waiting;
    std::deque<std::function<void()>> refused;
    std::size_t admitted = 0;  // Connections being served or waiting for a thread.
    bool ending = false;
    // Started last, as the threads use everything above from their start.
    std::vector<std::thread> threads;
    std::size_t most;      // Threads that serve admitted connections.
    std::size_t refusers;  // Threads that answer 503.
};
