/*
 * Checks the commands that work through the console and the tree file: display, the options menus,
 * the file name prompt and writing. Keys that a command reads for itself are queued on the machine
 * before the command is dispatched, since nothing can be typed once it runs. Results are read from
 * the recorded console text, the workspace's settings and the files in the temporary folder.
 */
#include "workspace_fixture.h"

using namespace make;

TEST_F(WorkspaceTest, DisplayShowsTheTreeAndWaitsForAKey) {
    workspace.slot(3) = make::tree(binary<Plus>(x(), number(3)));
    // As a command g would enter graphics mode, so staying in text mode shows that d used it up.
    machine.keys.type("g");
    press("3d");
    EXPECT_EQ(machine.console.recorded, "Tree #3:\n((X+3))\nPress any key.\n");
    EXPECT_EQ(machine.keysUnread(), 0u);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text) << "the key that ends D is not a command";
}

TEST_F(WorkspaceTest, OptionsMenusSetTheirSetting) {
    struct Case {
        const char* keys;
        std::int32_t paletteKind;
        std::int32_t mutationType;
    };
    // By the numbers the program gives them: palettes 1 bands, 2 grey, 3 cube; mutation types
    // 0 breed, 1 random, 2 point, 3 add, 4 subtract.
    const Case cases[] = {
        {"p4", 1, 1}, {"pg", 2, 1}, {"PR", 3, 1}, {"px", 2, 1}, {"4", 2, 1},  {"up", 2, 2},
        {"uA", 2, 3}, {"us", 2, 4}, {"ug", 2, 0}, {"UR", 2, 1}, {"uz", 2, 1},
    };
    for (const Case& c : cases) {
        // Every case starts from grey (2) and random (1), so a key that picks nothing must leave 2
        // and 1: "px" does, while "uA" changes the second number to 3.
        workspace.paletteKind = Palette::grey;
        workspace.mutationType = MutationType::random;
        machine.keys.type(c.keys);
        press("o");
        EXPECT_EQ(static_cast<std::int32_t>(workspace.paletteKind), c.paletteKind) << c.keys;
        EXPECT_EQ(static_cast<std::int32_t>(workspace.mutationType), c.mutationType) << c.keys;
        EXPECT_EQ(machine.keysUnread(), 0u) << c.keys;
    }
}

TEST_F(WorkspaceTest, MenusPrintTheirLines) {
    // The x matches no palette; it just ends the menu once its lines are printed.
    machine.keys.type("px");
    press("o");
    EXPECT_EQ(machine.console.recorded,
              "\nOptions\n(P)alette\n(F)ile name\nm(U)tate type\n\nPalettes\n(G)rey scale\n(4) colors\n(R)gb\n");
    machine.console.recorded.clear();
    machine.keys.type("ux");
    press("o");
    EXPECT_EQ(machine.console.recorded,
              "\nOptions\n(P)alette\n(F)ile name\nm(U)tate type\n\nMutation Types\n(P)oint Mutation\n"
              "(A)dd mutation\n(S)ubtract mutation\n(R)andom mutation\n(G)enerate 8 mutations\n");
}

TEST_F(WorkspaceTest, FileNameTakesOneWordAndKeepsTheRest) {
    // The name ends at the space. The rest of the line waits for the next name prompt instead of
    // returning to the keys, so the later F reaches the options menu and the name becomes "one"
    // without more typing.
    machine.keys.type("fpic one\n");
    press("o");
    EXPECT_EQ(workspace.fileName, "pic");
    EXPECT_EQ(machine.console.recorded,
              "\nOptions\n(P)alette\n(F)ile name\nm(U)tate type\nEnter the filename.\nYou selected 'pic' as a "
              "filename.\n");
    machine.keys.type("F");
    press("o");
    EXPECT_EQ(workspace.fileName, "one");
    machine.keys.type("f");
    press("o");
    EXPECT_EQ(workspace.fileName, "") << "the end of input gives an empty name";
}

TEST_F(WorkspaceTest, TreeFileBytes) {
    workspace.slot(5) = make::tree(binary<Plus>(x(), number(3)));
    press("5w");
    // The file spells the variable var[0], where the console shows X, and ends its lines with CR
    // LF.
    EXPECT_EQ(folder.read("OutPut.pt"), "[Tree5]\r\n((var[0]+3));\r\n");
    workspace.slot(1) = make::tree(number(7));
    press("1w");
    EXPECT_EQ(folder.read("OutPut.pt"), "[Tree1]\r\n(7);\r\n") << "a second writing replaces the first";
    EXPECT_EQ(machine.console.recorded, "");
}

TEST_F(WorkspaceTest, UnwritableTreeFileIsSilentlySkipped) {
    workspace.fileName = "no/such/folder/x";
    press("w");
    EXPECT_EQ(machine.console.recorded, "");
    // Looks for the first folder of the path, to show that w does not create missing folders.
    EXPECT_FALSE(folder.exists("no"));
}
