#pragma once

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A PNG's image data deflated in bands of rows, one zlib stream in parts, for the PNG writer.

// A band of rows, each with its filter byte, deflated on its own into a part of one zlib stream:
// it starts from the last 32 KB of the band before as its dictionary, so that matches reach across
// the join as they would in one stream, and ends at a byte boundary (a sync flush) or, for the
// last band, with the stream's last block.
struct Band {
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> dictionary;
    bool last = false;
    std::vector<std::uint8_t> output;  // Room for the worst case, made before it is deflated.
    std::size_t length = 0;            // Of the input, once it is deflated and let go.
    uLong adler = 0;
    bool done = false;
    bool ok = false;
};

// The first bytes of the zlib stream: deflate, a 32 KB window, a fast level.
inline constexpr std::uint8_t kStreamHeader[] = {0x78, 0x5E};
inline constexpr std::size_t kWindowBytes = std::size_t{1} << 15;

// A deflate state at the writer's level, set up once and reset for each band, rather than a third
// of a megabyte of tables allocated and let go for every band.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The stream reset for a new band, or null when zlib could not be set up.
    z_stream* fresh();
    // Room for the worst case of bytes deflated and the flush's empty block.
    std::size_t bound(std::size_t bytes);

private:
    z_stream stream{};
    bool ready = false;
};

// Deflates the band into its output, which has room for the worst case. Allocates nothing, so that
// it can run on a worker thread: an exception there would end the process, and a worker's first
// allocation would cost a memory arena of its own.
void deflateBand(Band& band, Deflater& deflater);

#if ZORVANE_LIBDEFLATE
// The whole image data as one last band, without a dictionary, deflated by libdeflate in one call
// on the caller's thread (the output is made here).
void deflateWhole(Band& band);
#endif

// Bands deflated on a number of threads, taken back in order. At most eight bands a thread are held
// at a time (some 300 KB each with the room for their output): the bands are written in order, and
// the slack lets one thread held up by the system, on a busy machine, rarely stop the others. The
// caller makes everything that the workers use (their deflate states, each band's room for its
// output). A thread that the system refuses to start leaves its bands to the others; with none
// started (or none asked for), the caller deflates each band as it hands it over.
class BandCompressor {
public:
    explicit BandCompressor(std::int32_t threadCount);
    ~BandCompressor();
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    // Hands a band over, first handing each finished band at the front to take while too many are
    // held.
    template <typename Take>
    void add(Band band, const Take& take) {
        band.output.resize(callerDeflater.bound(band.input.size()));
        if (workers.empty()) {
            deflateBand(band, callerDeflater);
            take(band);
            return;
        }
        std::unique_lock lock(mutex);
        while (bands.size() >= limit) takeFront(lock, take);
        bands.push_back(std::move(band));
        bandAdded.notify_one();
    }

    template <typename Take>
    void drain(const Take& take) {
        std::unique_lock lock(mutex);
        while (!bands.empty()) takeFront(lock, take);
    }

private:
    template <typename Take>
    void takeFront(std::unique_lock<std::mutex>& lock, const Take& take) {
        frontDone.wait(lock, [&] { return bands.front().done; });
        Band band = std::move(bands.front());
        bands.pop_front();
        --claimed;
        lock.unlock();
        take(band);
        lock.lock();
    }

    void work(Deflater& deflater);

    Deflater callerDeflater;                           // For the bounds, and for the bands when no worker started.
    std::vector<std::unique_ptr<Deflater>> deflaters;  // One a worker.
    std::size_t limit = 8;
    std::mutex mutex;
    // Each wakes only the threads that can go on: a worker for a band added, the caller, who alone
    // takes bands, for the front one done.
    std::condition_variable bandAdded;
    std::condition_variable frontDone;
    // Not yet taken, in order; the first `claimed` are deflating or done. A worker keeps a reference
    // to its band, which adding at the back and taking a done band from the front leave valid.
    std::deque<Band> bands;
    std::size_t claimed = 0;
    bool stopping = false;
    std::vector<std::jthread> workers;
};
