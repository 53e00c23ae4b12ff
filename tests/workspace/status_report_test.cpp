#include "workspace/status_report.h"

#include "workspace/graphics_commands.h"
#include "workspace_fixture.h"

namespace {
// The workspace fixture with a status line that keeps what it is told.
class StatusReportTest : public WorkspaceTest {
protected:
    Platform withStatus() {
        Platform services = platform();
        services.status = &kept;
        return services;
    }
    const Status& status() const { return kept.status(); }

    KeptStatusLine kept;
    PlatformInstallation installation{withStatus()};
};
}  // namespace

TEST_F(StatusReportTest, FollowsTheModeTheViewAndTheSelection) {
    press("g");
    EXPECT_TRUE(status().graphics);
    EXPECT_EQ(status().view, StatusView::blank) << "right after G the line asks for P or D";
    EXPECT_FALSE(status().selectedCell);
    press("p");
    EXPECT_EQ(status().view, StatusView::grid);
    EXPECT_EQ(status().selectedCell, gridCell(1));
    EXPECT_EQ(gridCell(1), (PictureRect{0, 320, 200, 480}));
    press("9");
    EXPECT_EQ(status().selected, 9);
    EXPECT_EQ(status().selectedCell, (PictureRect{400, 0, 600, 160})) << "the frame follows the digit";
    press("d");
    EXPECT_EQ(status().view, StatusView::fullScreen);
    EXPECT_FALSE(status().selectedCell);
    press("t");
    EXPECT_FALSE(status().graphics);
    machine.keys.type("ug");
    press("o");
    EXPECT_EQ(status().paletteKind, 2);
    EXPECT_EQ(status().mutationType, 0);
    press("g");
    EXPECT_EQ(status().view, StatusView::blank) << "a new G has drawn nothing yet";
}

TEST_F(StatusReportTest, AfterWNamesTheFilesWrittenUntilTheNextKey) {
    press("gw");
    ASSERT_TRUE(status().written);
    EXPECT_EQ(*status().written, (std::vector<WrittenFile>{{"OutPut.tga", {}}, {"OutPut.pt", {}}}));
    press("w");
    EXPECT_EQ(*status().written, (std::vector<WrittenFile>{{"OutPu1.tga", {}}, {"OutPu1.pt", {}}}));
    press("5");
    EXPECT_FALSE(status().written);
    workspace.fileName = folder.file("no/such/folder/x");
    press("w");
    ASSERT_TRUE(status().written);
    const std::string missing = "No such file or directory";
    EXPECT_EQ(*status().written,
              (std::vector<WrittenFile>{{workspace.fileName + ".tga", missing}, {workspace.fileName + ".pt", missing}}))
        << "nothing could be written, and the line says why";
}

TEST_F(StatusReportTest, SaysAutoWhileAEvolves) {
    // At A's key test after one cycle: a poll is a millisecond, and a cycle polls once at its top and
    // 720 times in the grid.
    machine.keys.type("x", 722);
    std::vector<Status> seen;
    struct Recorder final : StatusLine {
        std::vector<Status>& into;
        explicit Recorder(std::vector<Status>& list) : into(list) {}
        void report(const Status& s) override { into.push_back(s); }
    } recorder{seen};
    Platform services = platform();
    services.status = &recorder;
    const PlatformInstallation recording(services);
    press("ga");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[seen.size() - 2].autoEvolving);
    EXPECT_EQ(seen[seen.size() - 2].view, StatusView::grid);
    EXPECT_FALSE(seen.back().autoEvolving);
    EXPECT_FALSE(seen.back().graphics) << "A ends in text mode";
}
