#include "platform/status_line.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "status_items.h"

namespace {
// A line of three groups: the state, a message and keys, ranked as the program ranks them (keys
// give way first, from the right, then the state; the message next to last and the key that quits
// last).
Status sampleStatus() {
    Status status;
    status.items = {{"Grid", 0, 3},           {"tree 7", 0, 2},  {"grey", 0, 6},    {"random", 0, 5},
                    {"Tree 7 mutated", 1, 1}, {"P grid", 2, 10}, {"D full", 2, 11}, {"Q quit", 2, 0}};
    return status;
}

// The lines joined as one, so that the item checks read them.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "  ") + line;
    return joined;
}

}  // namespace

TEST(StatusText, GivesWayByWholeItemsInRankOrder) {
    const struct Case {
        std::size_t columns;
        std::string text;
    } cases[] = {
        {200, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full  Q quit"},
        {72, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full  Q quit"},
        {71, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  Q quit"},
        {63, "Grid  tree 7  grey  random  |  Tree 7 mutated  |  Q quit"},
        {55, "Grid  tree 7  random  |  Tree 7 mutated  |  Q quit"},
        {49, "Grid  tree 7  |  Tree 7 mutated  |  Q quit"},
        {41, "tree 7  |  Tree 7 mutated  |  Q quit"},
        {35, "Tree 7 mutated  |  Q quit"},
        {24, "Q quit"},
        {5, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(statusText(sampleStatus(), c.columns), c.text) << c.columns << " columns";
}

// A second line takes what the first has no room for before anything gives way. Lines break between
// groups where each group fits on a line, else between items; no separator begins or ends a line.
// What gave way only because of where a line broke is put back where the room left holds it.
TEST(StatusLines, WrapToTheNextLineBeforeItemsGiveWay) {
    using Lines = std::vector<std::string>;
    const struct Case {
        std::size_t columns, maxLines;
        Lines lines;
    } cases[] = {
        {72, 2, {"Grid  tree 7  grey  random  |  Tree 7 mutated  |  P grid  D full  Q quit"}},
        {71, 2, {"Grid  tree 7  grey  random  |  Tree 7 mutated", "P grid  D full  Q quit"}},
        {40, 2, {"Grid  tree 7  grey  random", "Tree 7 mutated  |  P grid  Q quit"}},
        {40, 3, {"Grid  tree 7  grey  random", "Tree 7 mutated", "P grid  D full  Q quit"}},
        {16, 3, {"Grid  tree 7", "Tree 7 mutated", "P grid  Q quit"}},
        {30, 2, {"Grid  tree 7  grey  random", "Tree 7 mutated  |  Q quit"}},
        {20, 2, {"Tree 7 mutated", "P grid  Q quit"}},
        {10, 2, {"tree 7", "Q quit"}},
        {5, 2, {}},
        {40, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusLines(sampleStatus(), c.columns, c.maxLines), c.lines)
            << c.columns << " columns, " << c.maxLines << " lines";
    }
}

// A message too long for the first line beside the state: the state gives way for it (what of the
// state fits beside it comes back), and so do the keys at first, which then come back on the second
// line.
TEST(StatusLines, KeysThatGaveWayForTheStateComeBack) {
    Status status = sampleStatus();
    status.items[4].text = "8 mutants bred; 3 look like it";
    EXPECT_EQ(statusLines(status, 40, 2),
              (std::vector<std::string>{"Grid  |  8 mutants bred; 3 look like it", "P grid  D full  Q quit"}));
    EXPECT_EQ(statusText(status, 41), "8 mutants bred; 3 look like it  |  Q quit") << "on one line, in rank order";
}

// On any number of lines each fits, the items shown are whole and in order, and neither a wider
// display nor one more line ever shows fewer of them.
TEST(StatusLines, MoreRoomNeverShowsLess) {
    const Status status = sampleStatus();
    for (std::size_t maxLines = 1; maxLines <= 3; ++maxLines) {
        std::size_t shownBefore = 0;
        for (std::size_t columns = 0; columns <= 90; ++columns) {
            const std::vector<std::string> lines = statusLines(status, columns, maxLines);
            EXPECT_LE(lines.size(), maxLines);
            for (const std::string& line : lines) EXPECT_LE(line.size(), columns) << line;
            const std::string joined = joinedLines(lines);
            EXPECT_TRUE(showsWholeItemsInOrder(joined, status)) << columns << " columns, " << maxLines << " lines";
            const std::size_t shown = shownItems(joined).size();
            EXPECT_GE(shown, shownBefore) << columns << " columns, " << maxLines << " lines";
            if (maxLines > 1) {
                EXPECT_GE(shown, shownItems(joinedLines(statusLines(status, columns, maxLines - 1))).size())
                    << columns << " columns, " << maxLines << " lines";
            }
            shownBefore = shown;
        }
        EXPECT_EQ(shownBefore, status.items.size());
    }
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
