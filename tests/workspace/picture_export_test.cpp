#include "workspace/picture_export.h"

#include "workspace_fixture.h"

using namespace make;

TEST(NumberedFileName, ReplacesTheLastCharactersWithTheCounter) {
    struct Case {
        const char* name;
        std::int32_t counter;
        const char* numbered;
    };
    const Case cases[] = {
        {"OutPut", 1, "OutPu1"},     {"OutPu1", 2, "OutPu2"},       {"OutPu9", 10, "OutPu10"},
        {"OutPu99", 100, "OutPu100"}, {"OutPu999", 1000, "OutPu1000"}, {"OutPu1000", 1001, "OutPu10001001"},
        {"pic", 12, "p12"},
        {"", 1, "1"},                {"a", 100, "100"},             {"ab", 1001, "ab1001"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberedFileName(c.name, c.counter), c.numbered) << c.name << " " << c.counter;
}

TEST(NumberedFileName, NeverGrowsPastTheBound) {
    const std::string longest(kMaxFileNameLength, 'n');
    const std::string numbered = numberedFileName(longest, 123456);
    EXPECT_EQ(numbered.size(), kMaxFileNameLength);
    EXPECT_EQ(numbered, std::string(kMaxFileNameLength - 6, 'n') + "123456");
    EXPECT_EQ(numberedFileName(longest, 7), std::string(kMaxFileNameLength - 1, 'n') + "7");
}

TEST_F(WorkspaceTest, ExportWritesTheImageThenTheTreeFile) {
    workspace.slot(2) = make::tree(binary<And>(x(), y()));
    press("g2w");
    const std::string image = folder.read("OutPut.tga");
    ASSERT_EQ(image.size(), 921618u);
    EXPECT_EQ(folder.read("OutPut.pt"), "[Tree2]\r\n((var[0]&var[1]));\r\n");
    EXPECT_EQ(workspace.fileName, "OutPut");
    EXPECT_EQ(machine.console.recorded, "You selected graphics mode\n");
    EXPECT_EQ(workspace.screenMode, Workspace::kGraphicsScreen);
}

TEST_F(WorkspaceTest, ExportNumbersItsNamesWhenTheImageExists) {
    press("g");
    press("w");
    press("w");
    EXPECT_EQ(workspace.fileName, "OutPu1");
    EXPECT_TRUE(folder.exists("OutPu1.tga"));
    EXPECT_TRUE(folder.exists("OutPu1.pt"));
    press("w");
    EXPECT_EQ(workspace.fileName, "OutPu2");
    EXPECT_TRUE(folder.exists("OutPu2.tga"));
    press("t");
    press("w");
    EXPECT_EQ(folder.read("OutPu2.pt").substr(0, 9), "[Tree1]\r\n") << "text mode W uses the numbered name";
}

TEST_F(WorkspaceTest, ExportWithBothNamesTakenWritesOnlyTheTreeFile) {
    for (const char* name : {"OutPut.tga", "OutPu1.tga"}) std::ofstream(folder.file(name)) << "keep";
    press("g");
    press("w");
    EXPECT_EQ(folder.read("OutPut.tga"), "keep");
    EXPECT_EQ(folder.read("OutPu1.tga"), "keep");
    EXPECT_TRUE(folder.exists("OutPu1.pt"));
    EXPECT_EQ(workspace.imageCounter, 2);
    press("w");
    EXPECT_EQ(folder.read("OutPu2.tga").size(), 921618u);
    EXPECT_TRUE(folder.exists("OutPu2.pt"));
}
