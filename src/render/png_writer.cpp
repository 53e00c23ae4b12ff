#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "render/image_writer.h"
#include "render/png_bands.h"

namespace {

// Indexed colour, 8 bits a pixel, the colours as PLTE. Each row is stored with the Sub filter (each
// index less the one to its left), which turns the gradients that these pictures are made of into
// runs, and deflated at zlib's second level. Measured on the gallery's pictures at 3840 x 2160
// against unfiltered rows at the default level, that packs the three busy ones to 0.84 to 0.88 of
// the size and fork to 0.88, in less than half the time; chevrons and weave, a few tens of
// kilobytes, grow by 1.13 and 2.7 times.
constexpr std::uint8_t kSubFilter = 1;
// Bands of at most about this much image data, and at least kMinBands of them where the picture has
// the rows, whatever the number of threads, so that the file does not depend on it: a 4K picture
// makes 64 bands, 640 x 480 makes 32, enough to keep every core busy to the end.
constexpr std::size_t kBandBytes = 128 << 10;
constexpr std::int32_t kMinBands = 32;
// With libdeflate, a picture that one thread deflates is deflated whole, in one call, at
// libdeflate's first level: the gallery's six pictures at 3840 x 2160 pack to 0.95 of the size of
// zlib's bands (the busy ones 0.95 to 0.97), and the whole process writes the lattice on one thread
// with 0.7 of the processor time. Only when the picture has at most this much image data (an 8K
// picture), as all of it and its output are held at once.
constexpr bool kDeflatesWhole = ZORVANE_LIBDEFLATE;
constexpr std::size_t kWholeBytes = std::size_t{40} << 20;

std::int32_t rowsPerBand(const ImageShape& shape) {
    const auto rowBytes = static_cast<std::size_t>(shape.width) + 1;
    const auto byBytes = static_cast<std::int32_t>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    return std::max(1, std::min(byBytes, (shape.height + kMinBands - 1) / kMinBands));
}

// How many threads deflate the bands: no more than there are bands.
std::int32_t deflatingThreads(const ImageShape& shape, std::int32_t threads) {
    const std::int32_t bandRows = rowsPerBand(shape);
    return std::clamp(threads, 1, (shape.height + bandRows - 1) / bandRows);
}

// Whether the picture is deflated whole on the caller's thread rather than in bands.
bool deflatedWhole(const ImageShape& shape, std::int32_t threads) {
    const std::size_t bytes = (static_cast<std::size_t>(shape.width) + 1) * static_cast<std::size_t>(shape.height);
    return kDeflatesWhole && deflatingThreads(shape, threads) == 1 && bytes <= kWholeBytes;
}

// The Sub filter's row: its filter type, then each index less the one to its left.
void subFilter(const std::uint8_t* __restrict indices, std::size_t width, std::uint8_t* __restrict out) {
    out[0] = kSubFilter;
    out[1] = indices[0];
    for (std::size_t x = 1; x < width; ++x) out[x + 1] = static_cast<std::uint8_t>(indices[x] - indices[x - 1]);
}

class PngWriter final : public ImageWriter {
public:
    PngWriter(const ImageShape& shape, OutputFile& output, std::int32_t threads)
        : file(output),
          rowBytes(static_cast<std::size_t>(shape.width) + 1),
          whole(deflatedWhole(shape, threads)),
          bandRows(whole ? shape.height : rowsPerBand(shape)),
          rowsLeft(shape.height),
          compressor(whole ? 0 : deflatingThreads(shape, threads)) {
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
        band.last = rowsLeft == 0;
        Band next;
        if (!band.last) {
            next.dictionary = spare();
            const std::size_t keep = std::min(kWindowBytes, band.input.size());
            next.dictionary.assign(band.input.end() - static_cast<std::ptrdiff_t>(keep), band.input.end());
        }
        band.output = spare();
        deflate(std::move(band));
        if (rowsLeft == 0) return;
        band = std::move(next);
        startBand();
    }

    // Whole on this thread by libdeflate, or in bands by zlib.
    void deflate(Band&& handed) {
#if ZORVANE_LIBDEFLATE
        if (whole) {
            deflateWhole(handed);
            write(handed);
            return;
        }
#endif
        compressor.add(std::move(handed), [this](Band& finished) { write(finished); });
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
    const bool whole;  // One band of every row, deflated by libdeflate on this thread.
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
