/*
 * Checks how W in graphics mode picks a free image name and writes the picture and the tree file
 * under it. The numbering function is tried alone first; the fixture tests then press keys and
 * look at real files in a temporary folder. workspace.fileName and workspace.imageCounter carry
 * over from one W to the next, so the order of key presses decides the names expected.
 */
#include "workspace/picture_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "workspace_fixture.h"

using namespace make;

TEST(NumberedFileName, ReplacesTheLastCharactersWithTheCounter) {
    struct Case {
        const char* name;
        std::int32_t counter;
        const char* numbered;
    };
    // Up to 1000 the cut is as long as the number before the counter, so that number is replaced
    // whole: 10 takes one character off OutPu9, and 12 takes two off pic. Above 1000 nothing is
    // cut and the digits are appended. A name shorter than the cut is used up entirely, as a with
    // 100 shows.
    const Case cases[] = {
        {"OutPut", 1, "OutPu1"},
        {"OutPu1", 2, "OutPu2"},
        {"OutPu9", 10, "OutPu10"},
        {"OutPu99", 100, "OutPu100"},
        {"OutPu999", 1000, "OutPu1000"},
        {"OutPu1000", 1001, "OutPu10001001"},
        {"pic", 12, "p12"},
        {"", 1, "1"},
        {"a", 100, "100"},
        {"ab", 1001, "ab1001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberedFileName(c.name, c.counter), c.numbered) << c.name << " " << c.counter;
}

TEST(NumberedFileName, NeverGrowsPastTheBound) {
    const std::string longest(kMaxFileNameLength, 'n');
    // A counter this large normally cuts nothing, but a name already at the limit must give up six
    // characters to make room for the six digits.
    const std::string numbered = numberedFileName(longest, 123456);
    EXPECT_EQ(numbered.size(), kMaxFileNameLength);
    EXPECT_EQ(numbered, std::string(kMaxFileNameLength - 6, 'n') + "123456");
    EXPECT_EQ(numberedFileName(longest, 7), std::string(kMaxFileNameLength - 1, 'n') + "7");
}

TEST_F(WorkspaceTest, ExportWritesTheImageThenTheTreeFile) {
    workspace.slot(2) = make::tree(binary<And>(x(), y()));
    press("g2w");
    const std::string image = folder.read("OutPut.tga");
    // 640 x 480 pixels of 3 bytes are 921600 bytes, and the TGA header adds 18.
    ASSERT_EQ(image.size(), 921618u);
    EXPECT_EQ(folder.read("OutPut.pt"), "[Tree2]\r\n((var[0]&var[1]));\r\n");
    EXPECT_EQ(workspace.fileName, "OutPut");
    EXPECT_EQ(machine.console.recorded, "You selected graphics mode\n");
    EXPECT_EQ(workspace.screenMode, ScreenMode::graphics);
}

TEST_F(WorkspaceTest, ExportNumbersItsNamesWhenTheImageExists) {
    press("g");
    press("w");
    press("w");
    EXPECT_EQ(workspace.fileName, "OutPu1");
    EXPECT_TRUE(folder.exists("OutPu1.tga"));
    EXPECT_TRUE(folder.exists("OutPu1.pt"));
    // The search goes on from the name and counter the last W left, OutPu1 and 2, which gives
    // OutPu2.
    press("w");
    EXPECT_EQ(workspace.fileName, "OutPu2");
    EXPECT_TRUE(folder.exists("OutPu2.tga"));
    press("t");
    press("w");
    EXPECT_EQ(folder.read("OutPu2.pt").substr(0, 9), "[Tree1]\r\n") << "text mode W uses the numbered name";
}

TEST_F(WorkspaceTest, ExportSearchesPastNumberedNamesTakenFromBefore) {
    namespace fs = std::filesystem;
    std::ofstream(folder.file("victim")) << "not ours";
    // What a folder holds at OutPu1.tga (and OutPu1.pt) before the first W, OutPut.tga being taken.
    struct Case {
        const char* label;
        std::function<void()> prepare;
        const char* imageName;  // Where the image goes: the first free name.
        std::int32_t counter;   // imageCounter afterwards.
    };
    const auto file = [this](const char* name, const char* content) {
        // Captures the two pointers by value, because the returned function runs after the
        // parameters of the outer one are gone.
        return [=, this] { std::ofstream(folder.file(name)) << content; };
    };
    // Anything at the name makes it taken, even a link to nowhere, which std::filesystem::exists
    // would report as absent. The counter ends one past the number used: with 1 and 2 taken, the
    // image gets 3 and the counter is 4.
    const Case cases[] = {
        {"free", [] {}, "OutPu1", 2},
        {"taken by an image and its tree",
         [&] {
             file("OutPu1.tga", "old picture")();
             file("OutPu1.pt", "old tree")();
         },
         "OutPu2", 3},
        {"a folder", [this] { fs::create_directory(folder.file("OutPu1.tga")); }, "OutPu2", 3},
        {"a link to a file", [this] { fs::create_symlink(folder.file("victim"), folder.file("OutPu1.tga")); }, "OutPu2",
         3},
        {"a link to nowhere", [this] { fs::create_symlink(folder.file("gone"), folder.file("OutPu1.tga")); }, "OutPu2",
         3},
        {"a FIFO", [this] { ASSERT_EQ(mkfifo(folder.file("OutPu1.tga").c_str(), 0644), 0); }, "OutPu2", 3},
        {"the next two taken",
         [&] {
             file("OutPu1.tga", "a")();
             file("OutPu2.tga", "b")();
         },
         "OutPu3", 4},
    };
    for (const Case& c : cases) {
        // Clears what the last case left. remove_all deletes a link itself and not its target, so
        // victim lasts through every case.
        for (const auto& entry : fs::directory_iterator(folder.path)) {
            if (entry.path().filename() != "victim") fs::remove_all(entry.path());
        }
        std::ofstream(folder.file("OutPut.tga")) << "first picture";
        c.prepare();
        // Both must be reset, or the search would start from the name the last case ended on.
        workspace.fileName = "OutPut";
        workspace.imageCounter = 1;
        press("gw");
        EXPECT_EQ(workspace.fileName, c.imageName) << c.label;
        EXPECT_EQ(workspace.imageCounter, c.counter) << c.label;
        EXPECT_EQ(folder.read(std::string(c.imageName) + ".tga").size(), 921618u) << c.label;
        EXPECT_EQ(folder.read(std::string(c.imageName) + ".pt").substr(0, 7), "[Tree1]") << c.label;
        EXPECT_EQ(folder.read("OutPut.tga"), "first picture") << c.label;
        EXPECT_EQ(folder.read("victim"), "not ours") << c.label;
        // Writing through the link to nowhere would have created this file.
        EXPECT_FALSE(folder.exists("gone")) << c.label;
        // Left out for the free case, where OutPu1.pt is the new tree file itself.
        if (c.counter > 2) {
            EXPECT_NE(folder.read("OutPu1.pt").substr(0, 5), "[Tree") << c.label << ": no tree beside the old image";
        }
        press("t");
    }
}

TEST_F(WorkspaceTest, ATreeFileThatIsALinkIsNotWrittenThrough) {
    std::ofstream(folder.file("victim")) << "not ours";
    std::filesystem::create_symlink(folder.file("victim"), folder.file("OutPut.pt"));
    press("w");
    press("gw");
    EXPECT_EQ(folder.read("victim"), "not ours") << "neither text-mode nor graphics-mode W follows the link";
    EXPECT_EQ(folder.read("OutPut.tga").size(), 921618u) << "the image is written all the same";
    // The link itself stays in place too, unlike the FIFO and the hard link in the next test,
    // whose names are replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("OutPut.pt")));
}

// A FIFO or a hard link at the tree file's name: W replaces the name, so it neither waits on the
// FIFO nor writes into the other name of the link.
TEST_F(WorkspaceTest, ATreeFileThatIsAFifoOrAHardLinkIsReplacedNotWrittenThrough) {
    std::ofstream(folder.file("other")) << "not ours";
    ASSERT_EQ(link(folder.file("other").c_str(), folder.file("linked.pt").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.file("fifo.pt").c_str(), 0644), 0);
    for (const char* name : {"linked", "fifo"}) {
        // The closing t returns to text mode, so the w of the next name is again a text-mode W.
        for (const char* keys : {"w", "gwt"}) {
            workspace.fileName = name;
            press(keys);
            EXPECT_EQ(folder.read(std::string(name) + ".pt").substr(0, 9), "[Tree1]\r\n") << name << " " << keys;
        }
    }
    EXPECT_EQ(folder.read("other"), "not ours");
    EXPECT_FALSE(std::filesystem::is_fifo(folder.file("fifo.pt")));
}
