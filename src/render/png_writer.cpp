#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "render/image_writer.h"

namespace {

// Indexed colour, 8 bits a pixel, the colours as PLTE. The rows are stored unfiltered, which suits
// palette indices, and deflated at zlib's default level: started from the band before as its
// dictionary, its lazy matching packs small bands within 1.5 % of one stream on the gallery's
// pictures, where the fast levels lose up to a third in small bands, and it packs them to 0.25 to
// 0.88 of one stream at the first level, for about twice the work a byte.
constexpr int kCompressionLevel = 6;
constexpr int kWindowBits = 15;
constexpr std::size_t kWindowBytes = std::size_t{1} << kWindowBits;
// About this much image data a band, whatever the number of threads, so that the file does not
// depend on it: a 4K picture makes 64 bands, enough to keep every core busy to the end.
constexpr std::size_t kBandBytes = 128 << 10;

// A band of rows, each with its filter byte, deflated on its own into a part of one zlib stream:
// it starts from the last 32 KB of the band before as its dictionary, so that matches reach across
// the join as they would in one stream, and ends at a byte boundary (a sync flush) or, for the
// last band, with the stream's last block.
struct Band {
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> dictionary;
    bool last = false;
    std::vector<std::uint8_t> output;
    std::size_t length = 0;  // Of the input, once it is deflated and let go.
    uLong adler = 0;
    bool done = false;
    bool ok = false;
};

// A worker's deflate state, set up once and reset for each band, rather than a third of a megabyte
// of tables allocated and let go for every band.
class Deflater {
public:
    Deflater() {
        ready = deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, -kWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The stream reset for a new band, or null when zlib could not be set up.
    z_stream* fresh() { return ready && deflateReset(&stream) == Z_OK ? &stream : nullptr; }

private:
    z_stream stream{};
    bool ready = false;
};

void deflateBand(Band& band, Deflater& deflater) {
    band.length = band.input.size();
    band.adler = adler32(adler32(0L, Z_NULL, 0), band.input.data(), static_cast<uInt>(band.input.size()));
    z_stream* const fresh = deflater.fresh();
    if (fresh == nullptr) return;
    z_stream& stream = *fresh;
    bool ok = band.dictionary.empty() ||
              deflateSetDictionary(&stream, band.dictionary.data(), static_cast<uInt>(band.dictionary.size())) == Z_OK;
    // Room for the worst case and the flush's empty block.
    band.output.resize(deflateBound(&stream, band.input.size()) + 16);
    stream.next_in = band.input.data();
    stream.avail_in = static_cast<uInt>(band.input.size());
    stream.next_out = band.output.data();
    stream.avail_out = static_cast<uInt>(band.output.size());
    const int flush = band.last ? Z_FINISH : Z_SYNC_FLUSH;
    const int result = ok ? deflate(&stream, flush) : Z_STREAM_ERROR;
    ok = ok && stream.avail_in == 0 && (band.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_out > 0);
    band.output.resize(band.output.size() - stream.avail_out);
    band.ok = ok;
    std::vector<std::uint8_t>().swap(band.input);
    std::vector<std::uint8_t>().swap(band.dictionary);
}

// Bands deflated on a number of threads, taken back in order. At most eight bands a thread are held
// at a time (128 KB each until it is deflated): the bands are written in order, and the slack
// lets one thread held up by the system, on a busy machine, rarely stop the others.
class BandCompressor {
public:
    explicit BandCompressor(std::int32_t threadCount) : limit(static_cast<std::size_t>(8 * threadCount)) {
        for (std::int32_t i = 0; i < threadCount; ++i) workers.emplace_back([this] { work(); });
    }
    ~BandCompressor() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        bandAdded.notify_all();
    }

    // Hands a band over, first handing each finished band at the front to take while too many are held.
    template <typename Take>
    void add(Band band, const Take& take) {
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

    void work() {
        Deflater deflater;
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

    const std::size_t limit;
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
          bandRows(static_cast<std::int32_t>(std::max<std::size_t>(1, kBandBytes / rowBytes))),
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
        band.input.push_back(0);  // No filter.
        band.input.insert(band.input.end(), indices, indices + (rowBytes - 1));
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
        band.input.reserve(rowBytes * static_cast<std::size_t>(bandRowsLeft));
    }

    void handOver() {
        Band next;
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
        if (!finished.ok) failed = true;
        if (failed) return;
        std::vector<std::uint8_t> chunk;
        if (!started) chunk = {0x78, 0x9C};  // Deflate, 32 KB window, the default level.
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
    BandCompressor compressor;
};

}  // namespace

bool pngBuilt() { return true; }

std::unique_ptr<ImageWriter> makePngWriter(const ImageShape& shape, OutputFile& file, std::int32_t threads) {
    return std::make_unique<PngWriter>(shape, file, threads);
}
