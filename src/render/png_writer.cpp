#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "render/image_writer.h"

namespace {

// Indexed colour, 8 bits a pixel, the colours as PLTE. Each row is stored with the Sub filter (each
// index less the one to its left), which turns the gradients that these pictures are made of into
// runs, and deflated at zlib's second level. Measured on the gallery's pictures at 3840 x 2160
// against unfiltered rows at the default level, that packs the three busy ones to 0.84 to 0.88 of
// the size and fork to 0.88, in less than half the time; chevrons and weave, a few tens of
// kilobytes, grow by 1.13 and 2.7 times.
constexpr int kCompressionLevel = 2;
constexpr std::uint8_t kStreamHeader[] = {0x78, 0x5E};  // Deflate, 32 KB window, a fast level.
constexpr std::uint8_t kSubFilter = 1;
constexpr int kWindowBits = 15;
constexpr std::size_t kWindowBytes = std::size_t{1} << kWindowBits;
// Bands of at most about this much image data, and at least kMinBands of them where the picture has
// the rows, whatever the number of threads, so that the file does not depend on it: a 4K picture
// makes 64 bands, 640 x 480 makes 32, enough to keep every core busy to the end.
constexpr std::size_t kBandBytes = 128 << 10;
constexpr std::int32_t kMinBands = 32;

std::int32_t rowsPerBand(const ImageShape& shape) {
    const auto rowBytes = static_cast<std::size_t>(shape.width) + 1;
    const auto byBytes = static_cast<std::int32_t>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    return std::max(1, std::min(byBytes, (shape.height + kMinBands - 1) / kMinBands));
}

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

// A deflate state, set up once and reset for each band, rather than a third of a megabyte of
// tables allocated and let go for every band.
class Deflater {
public:
    Deflater() {
        const int result = deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, -kWindowBits, 8, Z_DEFAULT_STRATEGY);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        ready = result == Z_OK;
    }
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The stream reset for a new band, or null when zlib could not be set up.
    z_stream* fresh() { return ready && deflateReset(&stream) == Z_OK ? &stream : nullptr; }
    // Room for the worst case of bytes deflated and the flush's empty block.
    std::size_t bound(std::size_t bytes) { return (ready ? deflateBound(&stream, bytes) : bytes) + 16; }

private:
    z_stream stream{};
    bool ready = false;
};

// Allocates nothing, so that it can run on a worker thread: an exception there would end the
// process, and a worker's first allocation would cost a memory arena of its own.
void deflateBand(Band& band, Deflater& deflater) {
    band.length = band.input.size();
    band.adler = adler32(adler32(0L, Z_NULL, 0), band.input.data(), static_cast<uInt>(band.input.size()));
    z_stream* const fresh = deflater.fresh();
    if (fresh == nullptr) return;
    z_stream& stream = *fresh;
    bool ok = band.dictionary.empty() ||
              deflateSetDictionary(&stream, band.dictionary.data(), static_cast<uInt>(band.dictionary.size())) == Z_OK;
    stream.next_in = band.input.data();
    stream.avail_in = static_cast<uInt>(band.input.size());
    stream.next_out = band.output.data();
    stream.avail_out = static_cast<uInt>(band.output.size());
    const int flush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
    const int result = ok ? deflate(&stream, flush) : Z_STREAM_ERROR;
    ok = ok && stream.avail_in == 0 && (band.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0);
    band.output.resize(band.output.size() - stream.avail_out);
    band.ok = ok;
}

// The Sub filter's row: its filter type, then each index less the one to its left.
void subFilter(const std::uint8_t* __restrict indices, std::size_t width, std::uint8_t* __restrict out) {
    out[0] = kSubFilter;
    out[1] = indices[0];
    for (std::size_t x = 1; x < width; ++x) out[x + 1] = static_cast<std::uint8_t>(indices[x] - indices[x - 1]);
}

// Bands deflated on a number of threads, taken back in order. At most eight bands a thread are held
// at a time (some 300 KB each with the room for their output): the bands are written in order, and the slack
// lets one thread held up by the system, on a busy machine, rarely stop the others. The caller
// makes everything that the workers use (their deflate states, each band's room for its output).
// A thread that the system refuses to start leaves its bands to the others; with none started,
// the caller deflates each band as it hands it over.
class BandCompressor {
public:
    explicit BandCompressor(std::int32_t threadCount) {
        deflaters.reserve(static_cast<std::size_t>(threadCount));
        workers.reserve(static_cast<std::size_t>(threadCount));
        for (std::int32_t i = 0; i < threadCount; ++i) {
            deflaters.push_back(std::make_unique<Deflater>());
            try {
                workers.emplace_back([this, &deflater = *deflaters.back()] { work(deflater); });
            } catch (const std::system_error&) {
                break;
            }
        }
        limit = 8 * std::max<std::size_t>(1, workers.size());
    }
    ~BandCompressor() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        bandAdded.notify_all();
    }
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

    void work(Deflater& deflater) {
        std::unique_lock lock(mutex);
        for (;;) {
            bandAdded.wait(lock, [&] { return stopping || claimed < bands.size(); });
            if (stopping) return;
            Band& band = bands[claimed++];
            lock.unlock();
            deflateBand(band, deflater);
            lock.lock();
            band.done = true;
            if (&band == &bands.front()) frontDone.notify_one();
        }
    }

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

class PngWriter final : public ImageWriter {
public:
    PngWriter(const ImageShape& shape, OutputFile& output, std::int32_t threads)
        : file(output),
          rowBytes(static_cast<std::size_t>(shape.width) + 1),
          bandRows(rowsPerBand(shape)),
          rowsLeft(shape.height),
          compressor(std::clamp(threads, 1, (shape.height + bandRows - 1) / bandRows)) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png != nullptr) info = png_create_info_struct(png);
        if (info == nullptr) {
            failed = true;
            return;
        }
        png_color palette[256];
        for (int i = 0; i < 256; ++i) {
            const Rgb& colour = shape.colours[static_cast<std::size_t>(i)];
            palette[i] = {colour.red, colour.green, colour.blue};
        }
        // libpng reports its own errors by a long jump back here; nothing with a destructor lives
        // between the jump and the calls.
        if (setjmp(png_jmpbuf(png)) != 0) {
            failed = true;
            return;
        }
        png_set_write_fn(png, &file, writeBytes, flushBytes);
        png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width), static_cast<png_uint_32>(shape.height), 8,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette, 256);
        png_write_info(png, info);
        startBand();
    }
    ~PngWriter() override { png_destroy_write_struct(&png, &info); }

    void writeRow(const std::uint8_t* indices) override {
        if (rowsLeft == 0) return;
        const std::size_t at = band.input.size();
        band.input.resize(at + rowBytes);
        subFilter(indices, rowBytes - 1, band.input.data() + at);
        --rowsLeft;
        if (--bandRowsLeft == 0 || rowsLeft == 0) handOver();
    }

    bool finish() override {
        if (rowsLeft != 0) return false;
        compressor.drain([this](Band& finished) { write(finished); });
        if (failed || !started) return false;
        return writeChunk("IEND", nullptr, 0);
    }

private:
    void startBand() {
        bandRowsLeft = bandRows;
        band.input = spare();
        band.input.reserve(rowBytes * static_cast<std::size_t>(bandRowsLeft));
    }

    // A buffer of a band written before, emptied, or a new one: taking fresh memory for each band
    // cost more in the system's page faults than filtering the rows.
    std::vector<std::uint8_t> spare() {
        if (spares.empty()) return {};
        std::vector<std::uint8_t> buffer = std::move(spares.back());
        spares.pop_back();
        buffer.clear();
        return buffer;
    }

    void recycle(Band& finished) {
        for (std::vector<std::uint8_t>* buffer : {&finished.input, &finished.output, &finished.dictionary}) {
            spares.push_back(std::move(*buffer));
        }
    }

    void handOver() {
        Band next;
        next.dictionary = spare();
        band.output = spare();
        const std::size_t keep = std::min(kWindowBytes, band.input.size());
        next.dictionary.assign(band.input.end() - static_cast<std::ptrdiff_t>(keep), band.input.end());
        band.last = rowsLeft == 0;
        compressor.add(std::move(band), [this](Band& finished) { write(finished); });
        band = std::move(next);
        startBand();
    }

    // The band's part of the zlib stream as an IDAT chunk: the first after the stream's header, the
    // last with the checksum of all the image data after it.
    void write(Band& finished) {
        writeChunkOf(finished);
        recycle(finished);
    }

    void writeChunkOf(const Band& finished) {
        if (!finished.ok) failed = true;
        if (failed) return;
        std::vector<std::uint8_t> chunk;
        if (!started) chunk.assign(std::begin(kStreamHeader), std::end(kStreamHeader));
        chunk.insert(chunk.end(), finished.output.begin(), finished.output.end());
        adler =
            started ? adler32_combine(adler, finished.adler, static_cast<z_off_t>(finished.length)) : finished.adler;
        started = true;
        if (finished.last) {
            for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(adler >> shift));
        }
        if (!writeChunk("IDAT", chunk.data(), chunk.size())) failed = true;
    }

    // libpng reports its errors by a long jump back here; nothing with a destructor lives between.
    bool writeChunk(const char* name, const std::uint8_t* data, std::size_t size) {
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data, size);
        return true;
    }

    static void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
        auto* out = static_cast<OutputFile*>(png_get_io_ptr(png));
        out->write(std::string_view(reinterpret_cast<const char*>(bytes), count));
    }
    static void flushBytes(png_structp) {}

    OutputFile& file;
    const std::size_t rowBytes;
    const std::int32_t bandRows;
    std::int32_t rowsLeft;
    std::int32_t bandRowsLeft = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool failed = false;
    bool started = false;  // Whether the stream's header has been written.
    uLong adler = 0;
    Band band;
    std::vector<std::vector<std::uint8_t>> spares;  // Buffers of bands written, for bands to come.
    BandCompressor compressor;
};

}  // namespace

bool pngBuilt() { return true; }

std::unique_ptr<ImageWriter> makePngWriter(const ImageShape& shape, OutputFile& file, std::int32_t threads) {
    return std::make_unique<PngWriter>(shape, file, threads);
}
