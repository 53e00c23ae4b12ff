#include "picture/targa.h"

#include <gtest/gtest.h>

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
