#include "gallery/pictures.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tree/parse.h"

namespace {

// The palettes are made once for the whole process; rendering on many threads at once gives each
// the same file that one thread gives, a PNG of the asked size.
TEST(RenderPng, GivesTheSameFileOnManyThreadsAtOnce) {
    const auto parsed = parseTreeFile("[Tree1]\r\n((var[0]*var[1])^(var[0]+var[1]));\r\n");
    const Tree& tree = *std::get<ParsedTree>(parsed).tree;
    const Palette palettes[] = {Palette::grey, Palette::bands, Palette::cube};
    std::vector<std::string> alone;
    for (const Palette palette : palettes) alone.push_back(renderPng(tree, palette, kThumbnailWidth, kThumbnailHeight));
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[1], alone[2]);
    for (const std::string& png : alone) {
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(static_cast<unsigned char>(png[18]) << 8 | static_cast<unsigned char>(png[19]), kThumbnailWidth);
        EXPECT_EQ(static_cast<unsigned char>(png[22]) << 8 | static_cast<unsigned char>(png[23]), kThumbnailHeight);
    }

    std::vector<std::string> together(24);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < together.size(); ++i) {
        threads.emplace_back(
            [&, i] { together[i] = renderPng(tree, palettes[i % 3], kThumbnailWidth, kThumbnailHeight); });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < together.size(); ++i) EXPECT_EQ(together[i], alone[i % 3]) << i;
}

}  // namespace
