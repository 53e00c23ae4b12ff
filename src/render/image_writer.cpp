#include "render/image_writer.h"

ImageWriter::~ImageWriter() = default;

std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const ImageShape& shape, OutputFile& file,
                                             std::int32_t threads) {
    switch (format) {
        case ImageFormat::png: return makePngWriter(shape, file, threads);
        case ImageFormat::targa: return makeTargaWriter(shape, file);
    }
    return nullptr;
}
