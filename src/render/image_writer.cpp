#include "render/image_writer.h"

ImageWriter::~ImageWriter() = default;

std::unique_ptr<ImageWriter> makeImageWriter(ImageFormat format, const ImageShape& shape, OutputFile& file) {
    switch (format) {
        case ImageFormat::png: return makePngWriter(shape, file);
        case ImageFormat::targa: return makeTargaWriter(shape, file);
    }
    return nullptr;
}
