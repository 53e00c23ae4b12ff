#include <string_view>
#include <vector>

#include "picture/targa.h"
#include "platform/files.h"
#include "render/image_writer.h"

namespace {

// Blue, green and red for each pixel, one write a row, after the header of the program's export.
class TargaWriter final : public ImageWriter {
public:
    TargaWriter(const ImageShape& shape, OutputFile& output)
        : file(output), colours(shape.colours), row(static_cast<std::size_t>(shape.width) * 3) {
        const auto header =
            targaHeader(static_cast<std::uint16_t>(shape.width), static_cast<std::uint16_t>(shape.height));
        file.write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
    }

    void writeRow(const std::uint8_t* indices) override {
        for (std::size_t i = 0; i < row.size(); i += 3) {
            const Rgb& colour = colours[*indices++];
            row[i] = static_cast<char>(colour.blue);
            row[i + 1] = static_cast<char>(colour.green);
            row[i + 2] = static_cast<char>(colour.red);
        }
        file.write(std::string_view(row.data(), row.size()));
    }

    bool finish() override { return true; }

private:
    OutputFile& file;
    std::array<Rgb, 256> colours;
    std::vector<char> row;
};

}  // namespace

std::unique_ptr<ImageWriter> makeTargaWriter(const ImageShape& shape, OutputFile& file) {
    return std::make_unique<TargaWriter>(shape, file);
}
