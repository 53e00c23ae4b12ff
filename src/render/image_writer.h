#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "palette/palettes.h"
#include "render/render_options.h"

class OutputFile;

// An image of palette indices written into a file row by row from the top: PNG keeps the indices
// with the colours as its palette, Targa stores each pixel's colour.
class ImageWriter {
public:
    virtual ~ImageWriter();
    // The next row, width indices.
    virtual void writeRow(const std::uint8_t* indices) = 0;
    // Completes the image; false when the encoder failed (a fault of the file shows in the file).
    virtual bool finish() = 0;
};

struct ImageShape {
    std::int32_t width, height;
    std::array<Rgb, 256> colours;
};

// Whether this build writes PNG (libpng was found when it was configured).
bool pngBuilt();

// The writer for format; its file header is written at once. Only asks for PNG when pngBuilt(). PNG
// compresses on up to `threads` threads of its own.
std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const ImageShape& shape, OutputFile& file,
                                             std::int32_t threads = 1);
std::unique_ptr<ImageWriter> makeTargaWriter(const ImageShape& shape, OutputFile& file);
std::unique_ptr<ImageWriter> makePngWriter(const ImageShape& shape, OutputFile& file, std::int32_t threads);
