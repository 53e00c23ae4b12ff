/*
 * Checks the status that the workspace reports after commands and during long ones, both as data
 * (prompt, selected cell) and as the text laid out for a given width. Keys go through the real
 * dispatcher, which reports to whichever status line is attached to the platform. The fixture
 * attaches one that exposes its current status; tests that care about intermediate reports switch
 * to a recorder first and then examine the sequence. Text is read as state, message and keys,
 * separated by bars, with the message part absent when there is nothing to say.
 */
#include "workspace/status_report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "status_items.h"
#include "workspace/graphics_commands.h"
#include "workspace/look_alikes.h"
#include "workspace_fixture.h"

namespace {
// The labels of a prompt's keys, in order: "P grid", "1-9 select", ...
std::vector<std::string> labelsOf(const Prompt& prompt) {
    std::vector<std::string> labels;
    for (const PromptKey& key : prompt.keys) labels.push_back(keyLabel(key));
    return labels;
}

bool offers(const Prompt& prompt, const std::string& label) {
    // Labels are compared whole, so both the key and its wording must match: M breed is not found
    // while the prompt says M mutate.
    const std::vector<std::string> labels = labelsOf(prompt);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// The workspace fixture with a status line that keeps what it is told.
class StatusReportTest : public WorkspaceTest {
protected:
    // The base fixture has already run startUp by now, so kept receives nothing from start-up and
    // is filled by the first key pressed.
    StatusReportTest() { workspace.platform.status = &kept; }
    const Status& status() const { return kept.status(); }
    // The default of 500 columns is meant to leave room for every item, so that tests of wording
    // do not depend on what a narrow line drops.
    std::string line(std::size_t columns = 500) const { return statusText(status(), columns); }
    bool says(const std::string& text) const { return line().find(text) != std::string::npos; }

    // From now on every report goes into seen, in order.
    void recordStatus() { workspace.platform.status = &recorder; }

    // Stores a copy of each status, so a report made in the middle of a command can still be
    // examined after later ones.
    struct Recorder final : StatusLine {
        std::vector<Status> seen;
        void report(const Status& s) override { seen.push_back(s); }
    } recorder;
    // Bound to the recorder's own vector, so it must stay declared after recorder and shows new
    // reports without copying.
    std::vector<Status>& seen = recorder.seen;
    KeptStatusLine kept;
};

}  // namespace

TEST_F(StatusReportTest, FollowsTheModeTheViewAndTheSelection) {
    press("g");
    EXPECT_EQ(
        line().rfind("Graphics  tree 1  grey  random  |  Press P for the grid or D for the full picture  |  P grid", 0),
        0u)
        << "right after G the line asks for P or D: " << line();
    EXPECT_TRUE(offers(status().prompt, "P grid") && offers(status().prompt, "T text")) << "the keys of graphics mode";
    EXPECT_FALSE(status().selectedCell);
    press("p");
    EXPECT_EQ(line().rfind("Grid  tree 1  grey  random  |  P grid  D full  1-9 select  M mutate  A auto", 0), 0u)
        << line();
    EXPECT_EQ(status().selectedCell, gridCell(1));
    // The numbers are left, top, right and bottom, with right and bottom exclusive. Cells are 200
    // by 160 and follow the keypad, so cell 1 is in column 0 of the third row and starts at y = 2
    // * 160 = 320, while cell 9 is at the top right, from x = 400.
    EXPECT_EQ(gridCell(1), (PictureRect{0, 320, 200, 480}));
    press("9");
    EXPECT_TRUE(says("tree 9")) << line();
    EXPECT_EQ(status().selectedCell, (PictureRect{400, 0, 600, 160})) << "the frame follows the digit";
    press("d");
    EXPECT_EQ(line().rfind("Full screen  tree 9", 0), 0u) << line();
    EXPECT_FALSE(status().selectedCell);
    press("t");
    EXPECT_EQ(line(), "tree 9  grey  random  |  O U G: M breeds  Q quit  G graphics  W write")
        << "text mode: how to breed, and the keys that leave or save";
    EXPECT_TRUE(offers(status().prompt, "G graphics") && !offers(status().prompt, "P grid")) << "the text menu's keys";
    // The options command reads its answers from the key queue, so they are typed before o is
    // dispatched. Here u and g turn random into breed; further down p and r turn grey into cube.
    machine.keys.type("ug");
    press("o");
    EXPECT_EQ(line(), "tree 9  grey  breed  |  M breeds  Q quit  G graphics  W write");
    EXPECT_TRUE(offers(status().prompt, "M breed")) << "M offers what it does now";
    EXPECT_EQ(status().prompt.kind, PromptKind::choice);
    machine.keys.type("pr");
    press("o");
    EXPECT_EQ(line(), "tree 9  cube  breed  |  M breeds  Q quit  G graphics  W write");
    press("g");
    EXPECT_EQ(line().rfind("Graphics  tree 9  cube  breed", 0), 0u) << "a new G has drawn nothing yet";
    EXPECT_TRUE(says("M breed  A auto")) << line();
}

TEST_F(StatusReportTest, AfterWNamesTheFilesWrittenUntilTheNextKey) {
    press("gw");
    ASSERT_TRUE(workspace.written);
    // The second field of a written file is its error text, empty on success. In graphics mode W
    // writes a picture and a tree file.
    EXPECT_EQ(*workspace.written, (std::vector<WrittenFile>{{"OutPut.tga", {}}, {"OutPut.pt", {}}}));
    EXPECT_TRUE(says("Wrote OutPut.tga OutPut.pt  |  The diagonal was the progress mark")) << line();
    press("w");
    // OutPut is taken by the first export, so the second one replaces the last character of the
    // name with a digit.
    EXPECT_EQ(*workspace.written, (std::vector<WrittenFile>{{"OutPu1.tga", {}}, {"OutPu1.pt", {}}}));
    EXPECT_TRUE(says("Wrote OutPu1.tga OutPu1.pt  |")) << line();
    press("5");
    EXPECT_FALSE(workspace.written);
    EXPECT_FALSE(says("Wrote")) << line();
    // The parent folder does not exist, so neither file can be opened and both entries carry the
    // reason.
    workspace.fileName = folder.file("no/such/folder/x");
    press("w");
    ASSERT_TRUE(workspace.written);
    const std::string missing = "No such file or directory";
    EXPECT_EQ(*workspace.written,
              (std::vector<WrittenFile>{{workspace.fileName + ".tga", missing}, {workspace.fileName + ".pt", missing}}))
        << "nothing could be written, and the line says why";
    EXPECT_TRUE(says("Could not write " + workspace.fileName + ".tga: " + missing + "; could not write " +
                     workspace.fileName + ".pt: " + missing + "  |  The diagonal was the progress mark"))
        << line();
    // The image written, its tree file not (a folder has the name): both said, in that order.
    workspace.fileName = folder.file("half");
    // A folder named half.pt blocks just the tree file, while half.tga can still be created beside
    // it.
    std::filesystem::create_directory(folder.file("half.pt"));
    press("w");
    EXPECT_TRUE(
        says("Wrote " + workspace.fileName + ".tga; could not write " + workspace.fileName + ".pt: Is a directory  |"))
        << line();
}

TEST_F(StatusReportTest, TheLineIsThereBeforeTheFirstCommand) {
    // The line in question is the first of two reports, so the recorder is needed to see it after
    // q has caused another.
    recordStatus();
    machine.keys.type("q");
    runCommandLoop(workspace);
    ASSERT_EQ(seen.size(), 2u) << "one line before the first key, one after q";
    EXPECT_EQ(statusText(seen[0], 500), "tree 1  grey  random  |  O U G: M breeds  Q quit  G graphics  W write");
}

// While W writes, the line names the diagonal it draws.
TEST_F(StatusReportTest, SaysWhatTheDiagonalIsWhileWWrites) {
    press("g");
    // Switched on after g, so the two statuses counted below both come from w: one while it writes
    // and one when it has finished.
    recordStatus();
    press("w");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(statusText(seen[0], 500).find("Writing the picture  |  The diagonal marks its progress"),
              std::string::npos)
        << statusText(seen[0], 500);
    EXPECT_NE(statusText(seen[1], 500).find("Wrote OutPut.tga"), std::string::npos);
}

TEST_F(StatusReportTest, SaysAutoWhileAEvolvesAndWhereItStopped) {
    // At A's key test after one cycle: a poll is a millisecond, and a cycle polls once at its top and
    // 720 times in the grid.
    machine.keys.type("x", 722);
    recordStatus();
    press("ga");
    // Guards the index arithmetic below: the last report is the one made after A ended, and the
    // one before it was made while A still ran.
    ASSERT_GE(seen.size(), 3u);
    const std::string during = statusText(seen[seen.size() - 2], 500);
    EXPECT_EQ(during.rfind("Auto  tree ", 0), 0u) << during;
    EXPECT_NE(during.find("|  Any key stops"), std::string::npos) << during;
    EXPECT_EQ(during.find("P grid"), std::string::npos) << "no keys while A runs: " << during;
    EXPECT_TRUE(seen[seen.size() - 2].selectedCell) << "A shows the grid";
    EXPECT_EQ(seen[seen.size() - 2].prompt.kind, PromptKind::anyKey) << "while A runs any key stops it";
    EXPECT_EQ(labelsOf(seen[seen.size() - 2].prompt), std::vector<std::string>{"Space stop"});
    EXPECT_TRUE(offers(seen.back().prompt, "G graphics")) << "after A the text menu's keys";
    const std::string after = statusText(seen.back(), 500);
    // The selection already holds the parent picked at the end of the finished cycle, which the
    // stopped run never bred from.
    EXPECT_NE(after.find("Auto stopped: tree " + std::to_string(workspace.selected) + " was to breed next"),
              std::string::npos)
        << after;
    EXPECT_NE(after.find("O U G: M breeds"), std::string::npos) << "A ends in text mode: " << after;
}

// Every command whose effect the screen does not show says so; at every width the line fits and
// shows whole items only, the keys that leave or save stay while they fit, and the message stays
// while it fits beside them. Two lines keep what one line of 80 columns drops.
TEST_F(StatusReportTest, EachCommandSaysWhatItDidAtEveryWidth) {
    struct Case {
        const char* label;
        const char* setUp;  // Keys pressed first, from text mode.
        bool breeds;        // The mutation type is breed.
        const char* keys;
        std::string message;  // Empty: none. "*": how many look like the parent (look_alikes_test.cpp).
    };
    const Case cases[] = {
        {"digit", "gp", false, "4", "Tree 4 selected"},
        {"M random", "gp", false, "7m", "Tree 7 mutated (random): P or D shows it"},
        {"M breed", "gp", true, "7m", "8 mutants of tree 7 bred; * like it: P shows them"},
        {"N", "gp", false, "n", "Nine new trees: P shows them"},
        {"R", "gp", false, "r", "New random seed: the trees stay, later draws change"},
        {"W", "gd", false, "w", "Wrote OutPut.tga OutPut.pt"},
        {"G", "", false, "g", "Press P for the grid or D for the full picture"},
        {"P", "g", false, "p", ""},
        {"D", "g", false, "d", ""},
        {"no command", "gp", false, "x", ""},
        {"T", "gp", false, "t", ""},
        {"M in text mode", "", false, "3m", "Tree 3 mutated (random)"},
        {"M breed in text mode", "", true, "3m", "8 mutants of tree 3 bred; * like it"},
        {"N in text mode", "", false, "n", "Nine new trees"},
        {"W in text mode", "", false, "w", "Wrote OutPut.pt"},
    };
    for (const Case& c : cases) {
        // The previous case may have ended in graphics mode, and setUp assumes text mode, where g
        // is a command.
        if (workspace.screenMode == ScreenMode::graphics) press("t");
        workspace.mutationType = c.breeds ? MutationType::breed : MutationType::random;
        press(c.setUp);
        press(c.keys);
        std::string message = c.message;
        if (const std::size_t star = message.find('*'); star != std::string::npos) {
            // Counted after the keys have run, so it sees the mutants just bred. The verb follows
            // the count: 0 gives "none looks", 1 gives "1 looks" and 3 gives "3 look".
            const std::int32_t alike = lookAlikesOfTheCentre(workspace);
            message.replace(star, 1,
                            alike == 0 ? "none looks" : std::to_string(alike) + (alike == 1 ? " looks" : " look"));
        }
        const std::string wide = line();
        const std::string leaving =
            workspace.screenMode == ScreenMode::graphics ? "W export  T text  Q quit" : "Q quit  G graphics  W write";
        EXPECT_NE(wide.find(leaving), std::string::npos) << c.label << ": " << wide;
        if (message.empty()) {
            // Without a message there is a single bar, between state and keys, so the search that
            // starts just past the first one must find nothing.
            EXPECT_EQ(wide.find("  |  ", wide.find("  |  ") + 1), std::string::npos) << c.label << ": " << wide;
        } else {
            EXPECT_NE(wide.find("  |  " + message + "  |  "), std::string::npos) << c.label << ": " << wide;
        }
        // Both key groups are longer than 16 columns and shorter than 40, so widths 0 and 16 test
        // fitting and whole items alone, and the wider ones also require the keys.
        for (const std::size_t columns : {0u, 16u, 40u, 64u, 80u, 132u, 240u}) {
            const std::string text = line(columns);
            EXPECT_LE(text.size(), columns) << c.label;
            EXPECT_TRUE(showsWholeItemsInOrder(text, status())) << c.label << ", " << columns << " columns";
            if (leaving.size() <= columns) {
                EXPECT_NE(text.find(leaving), std::string::npos) << c.label << ", " << columns << ": " << text;
            }
            // The 5 is the width of the bar with its spaces. "Tree 4 selected" needs 15 + 5 + 24 =
            // 44 columns beside the graphics keys, so it may be dropped at 40 but must appear at
            // 64.
            if (!message.empty() && message.size() + 5 + leaving.size() <= columns) {
                EXPECT_NE(text.find(message), std::string::npos) << c.label << ", " << columns << ": " << text;
            }
        }
        std::string both;
        std::size_t shownOnTwo = 0;
        for (const std::string& shown : statusLines(status(), 80, 2)) {
            both += shown + "\n";
            shownOnTwo += shownItems(shown).size();
        }
        // Items are counted over both lines together, so splitting the text may move an item but
        // must not show fewer than a single line of 80 does.
        EXPECT_GE(shownOnTwo, shownItems(line(80)).size()) << c.label << ":\n" << both;
        EXPECT_NE(both.find(leaving), std::string::npos) << c.label << ":\n" << both;
        if (!message.empty()) {
            EXPECT_NE(both.find(message), std::string::npos) << c.label << ":\n" << both;
        }
        // Frees the names for the next case; otherwise a later W would write OutPu1 and its
        // expected message would not match. Most cases write no file, so a failed removal is
        // ignored.
        for (const char* file : {"OutPut.tga", "OutPut.pt"}) std::remove(folder.file(file).c_str());
    }
}
