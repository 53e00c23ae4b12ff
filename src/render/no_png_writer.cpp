#include "render/image_writer.h"

// Built when libpng is missing: the options refuse PNG names, so no writer is ever asked for.
bool pngBuilt() { return false; }

std::unique_ptr<ImageWriter> makePngWriter(const ImageShape&, OutputFile&, std::int32_t) { return nullptr; }
