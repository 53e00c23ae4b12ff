#include "render/png_bands.h"

#if ZORVANE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <new>
#include <system_error>

namespace {

// zlib's second level, with a 32 KB window (the writer's comment on the Sub filter says why).
constexpr int kCompressionLevel = 2;
constexpr int kWindowBits = 15;
static_assert(kWindowBytes == std::size_t{1} << kWindowBits);

#if ZORVANE_LIBDEFLATE
// libdeflate's first level; tools/png_deflate_choices.py compares it with zlib's bands.
constexpr int kWholeLevel = 1;
#endif

}  // namespace

Deflater::Deflater() {
    const int result = deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, -kWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    ready = result == Z_OK;
}

Deflater::~Deflater() {
    if (ready) deflateEnd(&stream);
}

z_stream* Deflater::fresh() { return ready && deflateReset(&stream) == Z_OK ? &stream : nullptr; }

std::size_t Deflater::bound(std::size_t bytes) { return (ready ? deflateBound(&stream, bytes) : bytes) + 16; }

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

#if ZORVANE_LIBDEFLATE
void deflateWhole(Band& band) {
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kWholeLevel), libdeflate_free_compressor);
    if (compressor == nullptr) throw std::bad_alloc();
    band.length = band.input.size();
    band.adler = libdeflate_adler32(1, band.input.data(), band.input.size());
    band.output.resize(libdeflate_deflate_compress_bound(compressor.get(), band.input.size()));
    const std::size_t size = libdeflate_deflate_compress(compressor.get(), band.input.data(), band.input.size(),
                                                         band.output.data(), band.output.size());
    band.output.resize(size);
    band.ok = size > 0;
}
#endif

BandCompressor::BandCompressor(std::int32_t threadCount) {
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

BandCompressor::~BandCompressor() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    bandAdded.notify_all();
}

void BandCompressor::work(Deflater& deflater) {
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
