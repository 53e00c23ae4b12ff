#include "viewer/tree_view.h"

#include <gtest/gtest.h>

#include "platform/web/tree_link.h"
#include "render/posix_tool_services.h"
#include "render/renderer.h"
#include "temp_folder.h"

namespace {

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;
constexpr std::size_t kTargaHeader = 18;

}  // namespace

// A link shows what zorvane-render writes for the same tree file, size and palette: a Targa of the
// four colours or the cube holds each pixel's colour (blue, green, red) from the top row down.
TEST(TreeView, ShowsWhatTheRendererWrites) {
    const std::string tree = "[Tree4]\r\n(((var[0]*var[1])^(var[1]/(var[0]|3))));\r\n";
    const std::string link = std::string("#").append(treeLink::fragmentOf(tree));
    TempFolder folder;
    PosixToolServices services;
    { std::ofstream(folder.file("tree.pt"), std::ios::binary) << tree; }
    for (const auto& [palette, name] :
         {std::pair{PaletteChoice::bands, "bands"}, std::pair{PaletteChoice::cube, "cube"}}) {
        ASSERT_EQ(
            runRenderer({"--palette", name, "--size", "64x48", "-o", folder.file("tree.tga"), folder.file("tree.pt")},
                        services),
            0);
        const std::string targa = folder.read("tree.tga");
        ASSERT_EQ(targa.size(), kTargaHeader + 3u * kWidth * kHeight);
        const TreeView view = viewLink(link, palette, kWidth, kHeight);
        ASSERT_EQ(view.error, "");
        ASSERT_EQ(view.rgba.size(), 4u * kWidth * kHeight);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth * kHeight); ++i) {
            const auto stored = [&](std::size_t channel) {
                return static_cast<std::uint8_t>(targa[kTargaHeader + 3 * i + channel]);
            };
            ASSERT_EQ(view.rgba[4 * i], stored(2)) << name << " pixel " << i;
            ASSERT_EQ(view.rgba[4 * i + 1], stored(1)) << name << " pixel " << i;
            ASSERT_EQ(view.rgba[4 * i + 2], stored(0)) << name << " pixel " << i;
            ASSERT_EQ(view.rgba[4 * i + 3], 255);
        }
    }
}

// A damaged or cut link shows why there is no picture: the tree reader's place and words, or the
// link's own fault.
TEST(TreeView, SaysWhyALinkHoldsNoPicture) {
    const std::string fragment = treeLink::fragmentOf("[Tree4]\r\n((var[0]+var[1]));\r\n");
    const TreeView cut = viewLink(fragment.substr(0, fragment.size() - 12), PaletteChoice::grey, kWidth, kHeight);
    EXPECT_TRUE(cut.rgba.empty());
    EXPECT_EQ(cut.error.rfind("2:", 0), 0u) << cut.error;
    EXPECT_GT(cut.error.size(), 5u) << cut.error;
    EXPECT_NE(viewLink("#tree=%%%", PaletteChoice::grey, kWidth, kHeight).error, "");
    EXPECT_NE(viewLink("", PaletteChoice::grey, kWidth, kHeight).error, "");
}
