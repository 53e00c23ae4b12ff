#include "workspace/graphics_commands.h"

#include "core/var_values.h"
#include "picture/palette.h"
#include "workspace/breeding.h"
#include "workspace_fixture.h"

using namespace make;

namespace {
// Gives slot n the constant picture n * 10, so each cell shows which tree drew it.
void labelSlots(Workspace& workspace) {
    for (std::int32_t slot = 1; slot <= 9; ++slot) workspace.slot(slot) = make::tree(number(slot * 10));
}
}  // namespace

TEST_F(WorkspaceTest, GraphicsModeSetsTheModeAndLoadsThePalette) {
    press("g");
    EXPECT_EQ(machine.console.recorded, "You selected graphics mode\n");
    EXPECT_EQ(machine.adapter.mode(), kMode640x480);
    EXPECT_EQ(workspace.screenMode, ScreenMode::graphics);
    EXPECT_EQ(machine.adapter.paletteEntry(255), (CardColour{63, 63, 63})) << "grey by default";
    press("g");
    EXPECT_EQ(machine.console.recorded, "You selected graphics mode\n") << "G does nothing in graphics mode";

    press("t");
    EXPECT_EQ(machine.adapter.mode(), kTextMode);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text);
    workspace.paletteKind = Palette::bands;
    press("g");
    EXPECT_EQ(machine.adapter.paletteEntry(96), (CardColour{63, 0, 0})) << "chosen in between";
}

TEST_F(WorkspaceTest, GridDrawsTheKeypadLayoutAndLeavesTheRightEdge) {
    labelSlots(workspace);
    press("g");
    workspace.slot(9) = make::tree(number(1));
    press("9d");
    workspace.slot(9) = make::tree(number(90));
    press("p");
    const std::int32_t layout[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::uint8_t expected = static_cast<std::uint8_t>(layout[row][column] * 10);
            EXPECT_EQ(machine.adapter.pixel(column * 200, row * 160), expected);
            EXPECT_EQ(machine.adapter.pixel(column * 200 + 199, row * 160 + 159), expected);
        }
    }
    EXPECT_EQ(machine.adapter.pixel(600, 0), 1) << "columns 600 to 639 keep the full-screen picture";
    EXPECT_EQ(machine.adapter.pixel(639, 479), 1);
    EXPECT_EQ(varValues[0], 99);
    EXPECT_EQ(varValues[1], 79);
}

TEST_F(WorkspaceTest, GridDrawsCellsInKeypadOrderAndAKeyCutsOnlyOneCell) {
    labelSlots(workspace);
    press("g");
    // A poll is a millisecond of the scripted clock. A key during cell 7's first row stops cell 7
    // at its first poll, 1 ms from now.
    machine.keys.type("z", 1);
    // Cell 8 polls from 2 to 81 ms; a key arriving after that, in its last sixteen rows, is found
    // by cell 9 at its first poll.
    machine.keys.type("z", 82);
    press("p");
    EXPECT_EQ(machine.adapter.pixel(0, 0), 70);
    EXPECT_EQ(machine.adapter.pixel(0, 1), 0) << "cell 7 stopped after its first row";
    EXPECT_EQ(machine.adapter.pixel(399, 159), 80) << "cell 8 completed";
    EXPECT_EQ(machine.adapter.pixel(400, 0), 90);
    EXPECT_EQ(machine.adapter.pixel(400, 1), 0) << "cell 9 found the key at its first test";
    EXPECT_EQ(machine.adapter.pixel(599, 479), 30) << "the remaining cells are drawn";
    EXPECT_EQ(machine.keysUnread(), 0u);
}

TEST_F(WorkspaceTest, ViewKeysDoNothingInTextMode) {
    press("pta");
    EXPECT_EQ(machine.adapter.mode(), kTextMode);
    EXPECT_EQ(machine.adapter.windowCalls(), 0);
}

TEST_F(WorkspaceTest, AutoEvolveEndsAtOnceOnAWaitingKey) {
    press("g3");
    const std::string before = treeText(3);
    machine.keys.type("x");
    press("a");
    EXPECT_EQ(treeText(3), before) << "no breeding";
    EXPECT_EQ(workspace.selected, 3);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text);
    EXPECT_EQ(machine.adapter.mode(), kTextMode);
    EXPECT_EQ(machine.keysUnread(), 0u);
}

TEST_F(WorkspaceTest, AutoEvolveBreedsDrawsAndPicksParentsUntilAKeyWaits) {
    press("g4");
    Workspace replay(machine.services());
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        replay.slot(slot) = std::make_unique<Tree>();
        EXPECT_EQ(replay.tree(slot).copyTree(workspace.tree(slot).root), BuildFaults{});
    }
    // A cycle polls once at its top and 720 times in the grid, a millisecond each. The key arrives
    // at the top of the third cycle, after the second grid's last test.
    machine.keys.type("x", 2 * 721 + 1);
    seedRandom(321);
    press("a");
    EXPECT_EQ(machine.keys.polls(), 2 * 721 + 1);
    EXPECT_EQ(machine.keysUnread(), 0u);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text);
    EXPECT_EQ(machine.adapter.mode(), kTextMode);

    // The same two cycles without drawing, which takes no draws.
    seedRandom(321);
    replay.selected = 4;
    for (int cycle = 0; cycle < 2; ++cycle) {
        breedFromSelected(replay);
        replay.selected = 1 + nextRandom() % 9;
    }
    EXPECT_EQ(workspace.selected, replay.selected);
    for (std::int32_t slot = 1; slot <= 9; ++slot) EXPECT_EQ(treeText(slot), printed(replay.tree(slot).root));
}

TEST_F(WorkspaceTest, AutoEvolveGoesOnWhenKeysAreTakenByTheDrawing) {
    press("g");
    // A poll is a millisecond. Cell 7 polls at 2 to 5 ms and finds the first key there; the other
    // eight cells poll 640 times, so the second cycle begins at 646 ms and finds the second key.
    machine.keys.type("x", 5);
    machine.keys.type("y", 646);
    press("a");
    EXPECT_EQ(machine.keys.polls(), 646);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text);
    EXPECT_GE(workspace.selected, 1);
    EXPECT_LE(workspace.selected, 9);
}
