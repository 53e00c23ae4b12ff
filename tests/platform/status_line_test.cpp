#include "platform/status_line.h"

#include <gtest/gtest.h>

namespace {
Status graphicsStatus(StatusView view) {
    Status status;
    status.graphics = true;
    status.view = view;
    status.selected = 5;
    return status;
}
}  // namespace

TEST(StatusText, SaysTheViewTheTreeTheOptionsAndTheKeys) {
    Status breeding = graphicsStatus(StatusView::grid);
    breeding.mutationType = 0;
    breeding.paletteKind = 3;
    Status exported = graphicsStatus(StatusView::fullScreen);
    exported.written = std::vector<WrittenFile>{{"OutPu1.tga", {}}, {"OutPu1.pt", {}}};
    Status nothingWritten = exported;
    nothingWritten.written->clear();
    Status diskFull = exported;
    diskFull.written = std::vector<WrittenFile>{{"OutPu1.tga", "No space left on device"}, {"OutPu1.pt", {}}};
    Status treeFailed = exported;
    treeFailed.written = std::vector<WrittenFile>{{"a.tga", {}}, {"a.pt", "File too large"}};
    Status automatic = graphicsStatus(StatusView::grid);
    automatic.autoEvolving = true;

    const std::string keys = "P grid  D full  1-9 select  M mutate  A auto  W export  T text  Q quit";
    struct Case {
        const char* label;
        Status status;
        std::size_t columns;
        std::string text;
    };
    const Case cases[] = {
        {"right after G", graphicsStatus(StatusView::blank), 200,
         "Graphics  tree 5  grey  random  |  Press P for the grid or D for the full picture  |  " + keys},
        {"grid", graphicsStatus(StatusView::grid), 200, "Grid  tree 5  grey  random  |  " + keys},
        {"breeding, colour cube", breeding, 200,
         "Grid  tree 5  RGB  breed  |  P grid  D full  1-9 select  M breed  A auto  W export  T text  Q quit"},
        {"after W", exported, 200, "Full screen  tree 5  grey  random  |  Wrote OutPu1.tga OutPu1.pt  |  " + keys},
        {"W wrote nothing", nothingWritten, 200, "Full screen  tree 5  grey  random  |  Nothing written  |  " + keys},
        {"W on a full disk", diskFull, 200,
         "Full screen  tree 5  grey  random  |  Could not write OutPu1.tga: No space left on device; wrote OutPu1.pt  "
         "|  " +
             keys},
        {"W whose tree file failed", treeFailed, 200,
         "Full screen  tree 5  grey  random  |  Wrote a.tga; could not write a.pt: File too large  |  " + keys},
        {"during A", automatic, 200, "Auto  tree 5  grey  random  |  Any key stops"},
        {"80 columns: short keys", graphicsStatus(StatusView::grid), 80,
         "Grid  tree 5  grey  random  |  P D 1-9 M A W T Q"},
        {"too narrow even for those: cut", graphicsStatus(StatusView::grid), 12, "Grid  tree 5"},
    };
    for (const Case& c : cases) {
        const std::string text = statusText(c.status, c.columns);
        EXPECT_EQ(text, c.text) << c.label;
        EXPECT_LE(text.size(), c.columns) << c.label;
    }
}

TEST(KeptStatusLine, CountsOnlyReportsThatChangeSomething) {
    KeptStatusLine line;
    Status status = graphicsStatus(StatusView::grid);
    line.report(status);
    line.report(status);
    EXPECT_EQ(line.changes(), 1u);
    status.selected = 7;
    line.report(status);
    EXPECT_EQ(line.changes(), 2u);
    EXPECT_EQ(line.status().selected, 7);
}
