#include "platform/status_line.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "status_items.h"

namespace {
// A line of three groups: the state, a message and keys, ranked as the program ranks them (keys
// give way first, from the right; the message last).
Status sampleStatus() {
    Status status;
    status.items = {{"Grid", 0, 2},           {"tree 7", 0, 1},  {"grey", 0, 5},    {"random", 0, 4},
                    {"Tree 7 mutated", 1, 0}, {"P grid", 2, 10}, {"D full", 2, 11}, {"Q quit", 2, 12}};
    return status;
}

}  // namespace

TEST(StatusText, GivesWayByWholeItemsInRankOrder) {
    const struct Case {
        std::size_t columns;
        std::string text;
    } cases[] = {
        {200, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full  Q quit"},
        {72, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full  Q quit"},
        {71, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full"},
        {63, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid"},
        {55, "Grid  tree 7  grey  random  |  Tree 7 mutated"},
        {44, "Grid  tree 7  random  |  Tree 7 mutated"},
        {38, "Grid  tree 7  |  Tree 7 mutated"},
        {30, "tree 7  |  Tree 7 mutated"},
        {24, "Tree 7 mutated"},
        {13, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(statusText(sampleStatus(), c.columns), c.text) << c.columns << " columns";
}

// At every width the line fits, shows only whole items in their order, and a wider display never
// shows fewer of them.
TEST(StatusText, AtEveryWidthFitsWithWholeItemsOnly) {
    const Status status = sampleStatus();
    std::size_t shownBefore = 0;
    for (std::size_t columns = 0; columns <= 90; ++columns) {
        const std::string line = statusText(status, columns);
        EXPECT_LE(line.size(), columns);
        EXPECT_TRUE(showsWholeItemsInOrder(line, status)) << columns << " columns";
        const std::vector<std::string> shown = shownItems(line);
        EXPECT_GE(shown.size(), shownBefore) << columns;
        shownBefore = shown.size();
    }
    EXPECT_EQ(shownBefore, status.items.size());
}

TEST(KeptStatusLine, CountsOnlyReportsThatChangeSomething) {
    KeptStatusLine line;
    Status status = sampleStatus();
    line.report(status);
    line.report(status);
    EXPECT_EQ(line.changes(), 1u);
    status.items[1].text = "tree 9";
    line.report(status);
    EXPECT_EQ(line.changes(), 2u);
    EXPECT_EQ(line.status().items[1].text, "tree 9");
    status.selectedCell = PictureRect{400, 0, 600, 160};
    line.report(status);
    EXPECT_EQ(line.changes(), 3u) << "a moved frame alone is a change";
}

TEST(KeptStatusLine, AChangedLineAsksItsDisplayToPresentWhenItMay) {
    struct Presents final : Display {
        std::vector<bool> urgent;
        void modeSet(std::int32_t) override {}
        void present(bool isUrgent) override { urgent.push_back(isUrgent); }
        void close() override {}
    } display;
    KeptStatusLine line;
    Status status = sampleStatus();
    line.report(status);
    EXPECT_TRUE(display.urgent.empty()) << "no display yet";
    line.presentOn(display);
    line.report(status);
    EXPECT_TRUE(display.urgent.empty()) << "nothing changed";
    status.items[4].text = "Writing";
    line.report(status);
    EXPECT_EQ(display.urgent, std::vector<bool>{false});
}
