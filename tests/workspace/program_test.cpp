/*
 * Exercises the program from start-up through key dispatch to shutdown on a scripted platform,
 * where the clock and keys are set in advance and console output is recorded. Random results are
 * checked by replay: a test seeds the generator again with the same number, makes the same draws
 * in the same order and compares the outcome. Workspace and test share that generator, so an extra
 * draw on either side shifts the comparison. The first two tests build their own platform to watch
 * start-up itself; the others begin after the fixture has run startUp and cleared the console.
 */
#include "workspace_fixture.h"

TEST(Program, StartUpGreetsSeedsAndGrowsNineTrees) {
    ScriptedPlatform machine;
    machine.clock.setHundredths(777);
    // Queued before startUp runs, because startUp takes one key at its prompt; the unread count
    // below confirms that it did.
    machine.keys.type("x");
    Workspace workspace(machine.services());
    startUp(workspace);
    const std::string& text = machine.console.recorded;
    EXPECT_EQ(text.rfind("\nWelcome to Zorvane!\n", 0), 0u);
    EXPECT_NE(text.find("Look for other Quonta products coming to stores near you.\n"), std::string::npos);
    EXPECT_NE(text.find("Press any key to continue\nRandom Seed=777\nInitializing seed trees...Done.\n"),
              std::string::npos);
    EXPECT_EQ(machine.keysUnread(), 0u);

    // The replay matches only if startUp seeds from the clock's 777, draws nothing before growing,
    // and fills the slots from 1 to 9 in order.
    seedRandom(777);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        Tree expected;
        grow(expected);
        EXPECT_EQ(printed(workspace.tree(slot).root), printed(expected.root)) << "slot " << slot;
    }
    EXPECT_EQ(workspace.selected, 1);
    EXPECT_EQ(workspace.screenMode, ScreenMode::text);
}

TEST(Program, WholeRunPrintsTheMenuOnceAfterDoneAndQuitsWithStatusOne) {
    ScriptedPlatform machine;
    // The space answers the start-up prompt and q then ends the command loop.
    machine.keys.type(" q");
    EXPECT_EQ(runProgram(machine.services()), 1);
    const std::string& text = machine.console.recorded;
    const std::string menu =
        "\nText Menu\n---- ----\nChange to (G)raphics Mode\n(N)ew Trees\nNew (R)andom seed\n(O)ptions\n"
        "(D)isplay Tree(s)\n(W)rite out tree to file\n(M)utate Tree\n(Q)uit\n";
    const std::string farewell = "\nThanks for using Zorvn.  Look for other Quonta software products coming soon.\n";
    // Searching for one joined string also proves that nothing is printed between the menu and the
    // farewell, so a second menu would fail here.
    EXPECT_NE(text.find("Done.\n" + menu + farewell), std::string::npos) << text;
    EXPECT_EQ(machine.adapter.mode(), kTextMode);
}

TEST_F(WorkspaceTest, CommandTable) {
    struct Case {
        std::uint8_t key;
        ScreenMode screenMode;
        CommandAction action;  // Null where the key names nothing.
    };
    constexpr ScreenMode text = ScreenMode::text, graphics = ScreenMode::graphics;
    // The mode is part of the lookup: d gives displayTree in text mode but drawFullScreen in
    // graphics mode, and o has a command in text mode alone.
    const Case cases[] = {
        {'1', text, command::selectTree},
        {'9', graphics, command::selectTree},
        {'0', text, nullptr},
        {'m', graphics, command::mutate},
        {'N', text, command::newTrees},
        {'r', graphics, command::newSeed},
        {'Q', graphics, command::quit},
        {'d', text, command::displayTree},
        {'D', graphics, command::drawFullScreen},
        {'g', text, command::enterGraphics},
        {'G', graphics, nullptr},
        {'o', text, command::options},
        {'O', graphics, nullptr},
        {'w', text, command::writeTree},
        {'W', graphics, command::exportPicture},
        {'a', graphics, command::autoEvolve},
        {'A', text, nullptr},
        {'p', graphics, command::drawGrid},
        {'P', text, nullptr},
        {'t', graphics, command::returnToText},
        {'T', text, nullptr},
        {0, text, nullptr},
        {200, graphics, nullptr},
    };
    for (const Case& c : cases) {
        const CommandRow* const row = commandFor(c.key, c.screenMode);
        // A missing row counts as a null action, so keys with and without a command go through the
        // same comparison.
        EXPECT_EQ(row == nullptr ? nullptr : row->action, c.action)
            << "key " << int{c.key} << " mode " << static_cast<int>(c.screenMode);
    }
}

TEST_F(WorkspaceTest, DigitsSelectAndNothingElseChanges) {
    const std::string before = treeText(4);
    press("4");
    EXPECT_EQ(workspace.selected, 4);
    press("0");
    EXPECT_EQ(workspace.selected, 4);
    EXPECT_EQ(treeText(4), before);
    EXPECT_EQ(machine.console.recorded, "");
}

TEST_F(WorkspaceTest, NewTreesKeepSelectionAndGrowFromTheCurrentDraws) {
    press("3");
    seedRandom(55);
    press("n");
    seedRandom(55);
    for (std::int32_t slot = 1; slot <= 9; ++slot) {
        Tree expected;
        grow(expected);
        EXPECT_EQ(treeText(slot), printed(expected.root)) << "slot " << slot;
    }
    EXPECT_EQ(workspace.selected, 3);
}

TEST_F(WorkspaceTest, NewSeedComesFromTheClockAndChangesNoTree) {
    const std::string before = treeText(1);
    machine.clock.setHundredths(31337);
    press("7r");
    EXPECT_EQ(treeText(1), before);
    EXPECT_EQ(workspace.selected, 7);
    // Taken before the generator is seeded again, so it is the first draw after r; it must equal
    // the first draw from seed 31337.
    const std::int32_t draw = nextRandom();
    seedRandom(31337);
    EXPECT_EQ(draw, nextRandom());
}

TEST_F(WorkspaceTest, ExtendedKeyDispatchesItsScanCodeAsACharacter) {
    machine.keys.add(pcKey(NamedKey::home, {}));  // Home: scan code 71 is 'G'.
    machine.keys.type("q");
    // The loop has to read this key itself, since press hands over plain characters and would skip
    // the scan code step. Leaving the loop does not restore text mode, which is why graphics is
    // expected below.
    runCommandLoop(workspace);
    EXPECT_EQ(workspace.screenMode, ScreenMode::graphics);
}

TEST_F(WorkspaceTest, QuitInGraphicsModeReturnsToTextBeforeTheFarewell) {
    press("g");
    ASSERT_EQ(machine.adapter.mode(), kMode640x480);
    press("q");
    EXPECT_TRUE(workspace.quit);
    machine.console.recorded.clear();
    // Saved after q so that the later comparison covers shutDown alone.
    const long windowCalls = machine.adapter.windowCalls();
    shutDown(workspace);
    EXPECT_EQ(machine.adapter.mode(), kTextMode);
    EXPECT_EQ(machine.adapter.windowCalls(), windowCalls) << "quitting makes no window call";
    EXPECT_EQ(machine.console.recorded,
              "\nThanks for using Zorvn.  Look for other Quonta software products coming soon.\n");
    // shutDown releases the trees and leaves null slots, so no tree may be read from the workspace
    // afterwards.
    for (const auto& slot : workspace.trees) EXPECT_EQ(slot, nullptr);
}
