#include <png.h>

#include <csetjmp>
#include <string_view>

#include "platform/files.h"
#include "render/image_writer.h"

namespace {

// Indexed colour, 8 bits a pixel, the colours as PLTE. The rows are stored unfiltered, which suits
// palette indices, and deflated at zlib's fastest level: encoding a 4K picture then takes a few
// tens of milliseconds, and the repeats along and across rows that these pictures are made of
// still pack well (run-length matching alone misses the repeats a row apart).
constexpr int kCompressionLevel = 1;

class PngWriter final : public ImageWriter {
public:
    PngWriter(const ImageShape& shape, OutputFile& output) : file(output) {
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
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, kCompressionLevel);
        png_write_info(png, info);
    }
    ~PngWriter() override { png_destroy_write_struct(&png, &info); }

    void writeRow(const std::uint8_t* indices) override {
        if (failed) return;
        if (setjmp(png_jmpbuf(png)) != 0) {
            failed = true;
            return;
        }
        png_write_row(png, indices);
    }

    bool finish() override {
        if (failed) return false;
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        png_write_end(png, info);
        return true;
    }

private:
    static void writeBytes(png_structp png, png_bytep bytes, png_size_t count) {
        auto* out = static_cast<OutputFile*>(png_get_io_ptr(png));
        out->write(std::string_view(reinterpret_cast<const char*>(bytes), count));
    }
    static void flushBytes(png_structp) {}

    OutputFile& file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool failed = false;
};

}  // namespace

bool pngBuilt() { return true; }

std::unique_ptr<ImageWriter> makePngWriter(const ImageShape& shape, OutputFile& file) {
    return std::make_unique<PngWriter>(shape, file);
}
