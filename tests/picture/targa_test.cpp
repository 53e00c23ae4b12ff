#include "picture/targa.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/var_values.h"
#include "picture/video.h"
#include "test_trees.h"

using namespace make;

TEST(Targa, HeaderAndGreyPixelsFromEvaluate) {
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    auto tree = make::tree(binary<XOr>(binary<Multiply>(x(), number(3)), binary<Minus>(y(), number(300))));
    RecordingFile file;
    writeTargaImage(*tree, file);
    EXPECT_EQ(varValues[0], 319);
    EXPECT_EQ(varValues[1], 239);
    const std::string& bytes = file.recorded;
    ASSERT_EQ(bytes.size(), 921618u);
    const std::string header("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x02\xE0\x01\x18\x20", 18);
    EXPECT_EQ(bytes.substr(0, 18), header);
    for (int row = 0; row < 480; row += 7) {
        for (int column = 0; column < 640; column += 5) {
            varValues[0] = column - 320;
            varValues[1] = row - 240;
            const char level = static_cast<char>(tree->root->evaluate() & 255);
            const std::size_t at = 18 + 3 * (static_cast<std::size_t>(row) * 640 + column);
            ASSERT_EQ(bytes.substr(at, 3), std::string(3, level)) << column << "," << row;
        }
    }
}

TEST(Targa, ExtremeValuesAreStoredAsTheirLowByte) {
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    const std::pair<std::int32_t, char> cases[] = {{-1, '\xFF'}, {256, '\x00'}, {300, '\x2C'}};
    for (const auto& [value, byte] : cases) {
        auto tree = make::tree(number(value));
        RecordingFile file;
        writeTargaImage(*tree, file);
        EXPECT_EQ(file.recorded.substr(18, 3), std::string(3, byte)) << value;
        EXPECT_EQ(file.recorded.substr(921615, 3), std::string(3, byte)) << value;
    }
}

TEST(Targa, DrawsTheProgressDiagonalOnly) {
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    auto tree = make::tree(number(5));
    RecordingFile file;
    writeTargaImage(*tree, file);
    int marked = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool onDiagonal = y < 240 && x >= y && x <= y + 2;
            ASSERT_EQ(machine.adapter.pixel(x, y), onDiagonal ? 255 : 0) << x << "," << y;
            marked += onDiagonal;
        }
    }
    EXPECT_EQ(marked, 720);
    EXPECT_EQ(machine.adapter.pixel(241, 239), 255);
}

TEST(Targa, HeaderFieldsFromTheSize) {
    struct Case {
        std::uint16_t width, height;
        std::array<std::uint8_t, 4> sizeBytes;  // Offsets 12 to 15, little-endian.
    };
    const Case cases[] = {{640, 480, {0x80, 0x02, 0xE0, 0x01}},
                          {3840, 2160, {0x00, 0x0F, 0x70, 0x08}},
                          {1, 65535, {0x01, 0x00, 0xFF, 0xFF}}};
    for (const Case& c : cases) {
        std::array<std::uint8_t, 18> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 32};
        std::copy(c.sizeBytes.begin(), c.sizeBytes.end(), expected.begin() + 12);
        EXPECT_EQ(targaHeader(c.width, c.height), expected) << c.width << "x" << c.height;
    }
}

namespace {
// Keeps how many bytes had been flushed, so that a row's callback can see its row on disk.
class FlushCountingFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override {
        recorded.append(bytes);
        ++writes;
    }
    void flush() override { flushed = recorded.size(); }
    std::string recorded;
    std::size_t flushed = 0;
    int writes = 0;
};
}  // namespace

TEST(Targa, AnySizeOneWritePerRowAndTheCallbackAfterItsFlush) {
    ScriptedPlatform machine;
    auto tree = make::tree(binary<Plus>(binary<Multiply>(x(), number(10)), y()));
    FlushCountingFile file;
    std::vector<std::int32_t> rowsDone;
    writeTargaImage(*tree, 6, 4, file, [&](std::int32_t row) {
        EXPECT_EQ(file.flushed, 18u + 18u * static_cast<std::size_t>(row + 1)) << row;
        rowsDone.push_back(row);
    });
    EXPECT_EQ(rowsDone, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(file.writes, 18 + 4);
    ASSERT_EQ(file.recorded.size(), 18u + 6 * 4 * 3);
    EXPECT_EQ(file.recorded.substr(12, 4), std::string("\x06\x00\x04\x00", 4));
    // X from -3 to 2, Y from -2 to 1: the first pixel is -32, the last 21.
    EXPECT_EQ(file.recorded.substr(18, 3), std::string(3, static_cast<char>(-32 & 255)));
    EXPECT_EQ(file.recorded.substr(18 + 69, 3), std::string(3, static_cast<char>(21)));
    EXPECT_EQ(varValues[0], 2);
    EXPECT_EQ(varValues[1], 1);
}
