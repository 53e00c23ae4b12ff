#include "render/parallel_rows.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "picture/picture_rows.h"

namespace {

constexpr std::int32_t kBandsPerWorker = 4;
// Workers may run this far ahead of the row handed over, so that one worker held up by the system
// rarely stops the others: a whole 4K picture, a slice of a larger one.
constexpr std::size_t kMaxBytesAhead = 32 << 20;

// At most about 256 KB of indices and 64 rows a band, and small enough that each worker gets at
// least eight bands, so that no worker is left with much of the picture at the end.
std::int32_t rowsPerBand(std::int32_t width, std::int32_t height, std::int32_t threads) {
    return std::clamp(std::min(262144 / width, height / (8 * threads)), 1, 64);
}

// The bands in flight: a ring of buffers that workers fill and the caller empties in order.
class BandRing {
public:
    BandRing(std::int32_t bandCount, std::int32_t slotCount, std::size_t bandBytes)
        : bands(bandCount),
          slots(slotCount),
          // Left unset: workers fill a slot before it is read, and setting 32 MB first would cost
          // the caller several milliseconds before the first band.
          bytes(std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(slotCount) * bandBytes)),
          ready(static_cast<std::size_t>(slotCount), -1),
          size(bandBytes) {}

    // The next band for a worker, once a slot is free for it; -1 when every band has been taken.
    // Any waiting worker can take the slot that a release frees, so a release wakes just one: waking
    // every worker for each band kept the caller in the wake-ups for half its time on 14 threads.
    std::int32_t claim() {
        std::unique_lock lock(mutex);
        slotFree.wait(lock, [&] { return next >= bands || next < handedOver + slots; });
        if (next >= bands) return -1;
        const std::int32_t band = next++;
        if (next >= bands) {
            slotFree.notify_all();  // The others end.
        } else if (next < handedOver + slots) {
            slotFree.notify_one();  // A slot is left for another.
        }
        return band;
    }
    // Only the caller waits for a band.
    void finished(std::int32_t band) {
        {
            const std::lock_guard lock(mutex);
            ready[static_cast<std::size_t>(band % slots)] = band;
        }
        bandReady.notify_one();
    }
    // Waits for band to be finished; the caller then reads it and calls release.
    void await(std::int32_t band) {
        std::unique_lock lock(mutex);
        bandReady.wait(lock, [&] { return ready[static_cast<std::size_t>(band % slots)] == band; });
    }
    // Hands out no more bands and frees every slot, for a caller that stops taking them.
    void abandon() {
        {
            const std::lock_guard lock(mutex);
            next = bands;
            handedOver = bands;
        }
        slotFree.notify_all();
    }
    void release(std::int32_t band) {
        {
            const std::lock_guard lock(mutex);
            handedOver = band + 1;
        }
        slotFree.notify_one();
    }
    std::uint8_t* slot(std::int32_t band) { return bytes.get() + static_cast<std::size_t>(band % slots) * size; }

private:
    const std::int32_t bands;
    const std::int32_t slots;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::vector<std::int32_t> ready;  // The band that each slot holds finished, or -1.
    const std::size_t size;
    std::mutex mutex;
    std::condition_variable slotFree;
    std::condition_variable bandReady;
    std::int32_t next = 0;
    std::int32_t handedOver = 0;
};

}  // namespace

void computeRowsInOrder(const Tree& tree, std::int32_t width, std::int32_t height, std::int32_t threads,
                        const RowHandler& takeRow) {
    const std::int32_t bandRows = rowsPerBand(width, height, std::max(threads, 1));
    const std::int32_t bandCount = (height + bandRows - 1) / bandRows;
    const std::int32_t workerCount = std::clamp(threads, 1, bandCount);
    const std::size_t bandBytes = static_cast<std::size_t>(bandRows) * static_cast<std::size_t>(width);
    const auto slotsAhead = static_cast<std::int32_t>(std::min<std::size_t>(kMaxBytesAhead / bandBytes, INT32_MAX));
    BandRing ring(bandCount, std::min(bandCount, std::max(workerCount * kBandsPerWorker, slotsAhead)), bandBytes);

    // Compiled once; the workers only read it, each in lanes of its own.
    const PictureRows picture(tree, width, height);
    std::vector<std::unique_ptr<PictureRows::Worker>> computers;
    for (std::int32_t i = 0; i < workerCount; ++i) computers.push_back(std::make_unique<PictureRows::Worker>(picture));

    // A thread that cannot start leaves its bands to the others; with none started, the caller
    // computes each band itself before handing it over. Whatever stops the caller (memory that runs
    // out, an error in takeRow) first lets the workers end, so that they can be joined.
    std::vector<std::jthread> workers;
    try {
        workers.reserve(computers.size());
        for (const auto& computer : computers) {
            try {
                workers.emplace_back([&ring, &rows = *computer, bandRows, height] {
                    for (std::int32_t band = ring.claim(); band >= 0; band = ring.claim()) {
                        const std::int32_t first = band * bandRows;
                        rows.compute(first, std::min(bandRows, height - first), ring.slot(band));
                        ring.finished(band);
                    }
                });
            } catch (const std::system_error&) {
                break;
            }
        }
        for (std::int32_t band = 0; band < bandCount; ++band) {
            const std::int32_t first = band * bandRows;
            if (workers.empty()) {
                computers.front()->compute(first, std::min(bandRows, height - first), ring.slot(band));
            } else {
                ring.await(band);
            }
            const std::uint8_t* rows = ring.slot(band);
            for (std::int32_t row = first; row < std::min(first + bandRows, height); ++row) {
                takeRow(row, rows + static_cast<std::size_t>(row - first) * static_cast<std::size_t>(width));
            }
            ring.release(band);
        }
    } catch (...) {
        ring.abandon();
        throw;
    }
}
