#include "picture/targa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/var_values.h"
#include "picture/kernel_sets.h"
#include "picture/video.h"
#include "test_trees.h"

using namespace make;

namespace {
// The pixels of the picture of width x height, from evaluate.
std::string evaluatedPixels(const Tree& tree, std::int32_t width, std::int32_t height) {
    std::string pixels;
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            varValues[0] = column - width / 2;
            varValues[1] = row - height / 2;
            pixels.append(3, static_cast<char>(tree.root->evaluate() & 255));
        }
    }
    return pixels;
}
}  // namespace

// Every pixel, under each kernel set that the machine runs, since the sets also turn the rows into
// pixels: the export's own size, and a width that leaves part of a vector at each row's end.
TEST(Targa, HeaderAndGreyPixelsFromEvaluate) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    auto tree = make::tree(binary<XOr>(binary<Multiply>(x(), number(3)), binary<Minus>(y(), number(300))));
    const std::string header("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x02\xE0\x01\x18\x20", 18);
    const std::string exported = header + evaluatedPixels(*tree, 640, 480);
    const std::string narrow = evaluatedPixels(*tree, 333, 3);
    for (const std::string& set : runnableKernelSets()) {
        useKernelSet(set);
        RecordingFile file;
        writeTargaImage(*tree, file, video);
        EXPECT_EQ(varValues[0], 319);
        EXPECT_EQ(varValues[1], 239);
        ASSERT_EQ(file.recorded.size(), exported.size()) << set;
        const auto differs = std::mismatch(file.recorded.begin(), file.recorded.end(), exported.begin()).first;
        EXPECT_TRUE(differs == file.recorded.end())
            << set << " kernels: first difference at byte " << differs - file.recorded.begin();
        RecordingFile narrowFile;
        writeTargaImage(*tree, 333, 3, narrowFile, {});
        EXPECT_EQ(narrowFile.recorded.substr(18), narrow) << set << " kernels, 333 x 3";
    }
    useKernelSet(runnableKernelSets().front());
}

TEST(Targa, ExtremeValuesAreStoredAsTheirLowByte) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    const std::pair<std::int32_t, char> cases[] = {{-1, '\xFF'}, {256, '\x00'}, {300, '\x2C'}};
    for (const auto& [value, byte] : cases) {
        auto tree = make::tree(number(value));
        RecordingFile file;
        writeTargaImage(*tree, file, video);
        EXPECT_EQ(file.recorded.substr(18, 3), std::string(3, byte)) << value;
        EXPECT_EQ(file.recorded.substr(921615, 3), std::string(3, byte)) << value;
    }
}

TEST(Targa, DrawsTheProgressDiagonalOnly) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    auto tree = make::tree(number(5));
    RecordingFile file;
    writeTargaImage(*tree, file, video);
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
    VideoLayer video(machine.adapter);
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
