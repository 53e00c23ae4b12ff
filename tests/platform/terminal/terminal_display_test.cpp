#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/terminal/half_block_encoder.h"
#include "platform/terminal/kitty_encoder.h"
#include "platform/terminal/sixel_encoder.h"
#include "platform/terminal/status_rows.h"

namespace {

// A terminal that records what it was sent, as one string with the screen switches marked.
class RecordingOutput final : public TerminalOutput {
public:
    void write(std::string_view bytes) override { sent += bytes; }
    void setAlternateScreen(bool on) override { sent += on ? "<alternate>" : "<main>"; }
    void setLeavingBytes(std::string_view bytes) override { leaving = bytes; }
    void setMainScreenLeavingBytes(std::string_view bytes) override { mainLeaving = bytes; }
    bool takeResize() override { return std::exchange(resized, false); }
    TerminalSize size() override { return terminalSize; }

    std::string sent, leaving, mainLeaving;
    bool resized = false;
    TerminalSize terminalSize{80, 25, 640, 400};  // Cells of 8 x 16 pixels.
};

std::string take(std::string& text) { return std::exchange(text, std::string()); }

// What a terminal shows after the bytes of a half-block display: each cell's colours and character,
// by row and column from 1.
class Screen {
public:
    using Place = std::pair<int, int>;

    void feed(std::string_view bytes) {
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes.substr(at, 2) == "\x1b[") {
                std::size_t end = at + 2;
                while (end < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[end])) == 0) ++end;
                apply(std::string(bytes.substr(at + 2, end - at - 2)), bytes[end]);
                at = end + 1;
                continue;
            }
            const std::size_t length = static_cast<unsigned char>(bytes[at]) >= 0x80 ? 3 : 1;  // The half block.
            cells[{row, column++}] = foreground + "|" + background + std::string(bytes.substr(at, length));
            at += length;
        }
    }
    // The places where this screen shows something else than the other.
    std::set<Place> differences(const Screen& other) const {
        std::set<Place> places;
        for (const auto& [place, cell] : cells)
            if (!other.cells.contains(place) || other.cells.at(place) != cell) places.insert(place);
        for (const auto& [place, cell] : other.cells)
            if (!cells.contains(place)) places.insert(place);
        return places;
    }

    std::map<Place, std::string> cells;

private:
    void apply(const std::string& parameters, char command) {
        if (command == 'J') cells.clear();
        if (command == 'H') std::sscanf(parameters.c_str(), "%d;%d", &row, &column);
        if (command != 'm') return;
        if (parameters.starts_with("38;"))
            foreground = parameters;
        else if (parameters.starts_with("48;"))
            background = parameters;
        else
            foreground = background = parameters;
    }

    int row = 1, column = 1;
    std::string foreground, background;
};

// The cells of a ring around rows top to bottom and columns left to right, two columns wide at the
// sides and one row high at the top and bottom (which hold a half block of each ring).
// The cells of a frame of two rings, each two half blocks thick: two character rows at the top and
// the bottom, four columns at each side.
std::set<Screen::Place> ringCells(int top, int left, int bottom, int right) {
    std::set<Screen::Place> places;
    for (int column = left; column <= right; ++column) {
        places.insert({{top, column}, {top + 1, column}, {bottom - 1, column}, {bottom, column}});
    }
    for (int row = top; row <= bottom; ++row) {
        for (int side = 0; side < 4; ++side) places.insert({{row, left + side}, {row, right - side}});
    }
    return places;
}

}  // namespace

TEST(TerminalDisplay, PresentsEachPictureAsOneSynchronisedUpdate) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<SixelEncoder>());
    adapter.attachDisplay(&display);
    EXPECT_EQ(terminal.leaving, "\x1b[2J");

    adapter.setMode(0x101);
    EXPECT_EQ(take(terminal.sent), "<alternate>");
    display.present(true);
    const std::string first = take(terminal.sent);
    EXPECT_TRUE(first.starts_with("\x1b[?2026h\x1b[2J")) << first.substr(0, 40);
    EXPECT_TRUE(first.ends_with("\x1b\\\x1b[c\x1b[?2026l")) << "the terminal is asked to answer the frame";
    // 640 x 480 fits 80 x 24 cells of 8 x 16 only shrunk: 512 x 384 pixels, 64 x 24 cells, the
    // last row left to the status line.
    EXPECT_NE(first.find("\x1b[1;9H\x1bP9;1q\"1;1;512;384"), std::string::npos);

    display.present(true);
    EXPECT_EQ(take(terminal.sent), "") << "nothing changed, nothing sent";

    adapter.storeByte(0xA0000 + 5, 200);
    display.present(true);
    const std::string changed = take(terminal.sent);
    EXPECT_TRUE(changed.starts_with("\x1b[?2026h\x1b[1;9H\x1bP")) << changed.substr(0, 40);

    terminal.terminalSize = {100, 40, 1000, 800};  // Cells of 10 x 20: room for the picture as it is.
    terminal.resized = true;
    display.present(false);
    EXPECT_NE(take(terminal.sent).find("\x1b[2J\x1b[8;19H\x1bP9;1q\"1;1;640;480"), std::string::npos);

    adapter.setMode(3);
    EXPECT_EQ(take(terminal.sent), "\x1b[2J<main>") << "the picture is erased before the text comes back";
    display.close();
    EXPECT_EQ(terminal.sent, "") << "nothing to take away on the main screen";
}

TEST(TerminalDisplay, DeletesKittyImagesOnEveryWayOut) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<KittyEncoder>(),
                            TerminalCanvas{0, 0, 8, 16});
    adapter.attachDisplay(&display);
    const std::string deletion = "\x1b_Ga=d,d=I,i=7,q=2\x1b\\\x1b_Ga=d,d=I,i=8,q=2\x1b\\";
    EXPECT_EQ(terminal.leaving, deletion) << "for a signal or a fatal error";

    adapter.setMode(0x101);
    display.present(true);
    EXPECT_NE(take(terminal.sent).find("s=512,v=384,i=8"), std::string::npos);
    display.close();
    EXPECT_EQ(take(terminal.sent), deletion + "<main>");
}

TEST(TerminalDisplay, DrawsTheStatusLineInTheLastRowWhenItChanges) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    terminal.terminalSize = {40, 12, 320, 192};
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<SixelEncoder>());
    KeptStatusLine line;
    display.showStatus(line);
    adapter.attachDisplay(&display);
    Status status;
    status.items = {{"Grid", 0, 1}, {"tree 5", 0, 0}, {"P grid  D full  1-9 select  M mutate", 2, 2}};
    line.report(status);
    // On 40 columns the keys give way, and the rest of the row is blank.
    const std::string row = "\x1b[12;1H\x1b[0;7mGrid  tree 5" + std::string(28, ' ') + "\x1b[0m";

    adapter.setMode(0x101);
    display.present(true);
    EXPECT_NE(take(terminal.sent).find(row), std::string::npos) << "the first picture comes with its line";
    display.present(true);
    EXPECT_EQ(take(terminal.sent), "") << "nothing changed, nothing sent";
    status.items[1].text = "tree 7";
    line.report(status);
    display.present(true);
    const std::string changed = take(terminal.sent);
    EXPECT_NE(changed.find("\x1b[12;1H\x1b[0;7mGrid  tree 7 "), std::string::npos) << changed;
    adapter.setMode(3);
    display.close();
}

// Where the picture leaves a row free the line takes it too, and wraps there rather than drop items.
TEST(TerminalDisplay, TheStatusLineWrapsOntoARowThePictureLeavesFree) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    terminal.terminalSize = {40, 40, 320, 640};  // Cells of 8 x 16: 640 x 480 shrunk to 320 x 240, 15 rows.
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<SixelEncoder>());
    KeptStatusLine line;
    display.showStatus(line);
    adapter.attachDisplay(&display);
    Status status;
    status.items = {{"Grid", 0, 1}, {"tree 5", 0, 0}, {"P grid  D full  1-9 select  M mutate", 2, 2}};
    line.report(status);
    adapter.setMode(0x101);
    display.present(true);
    const std::string sent = take(terminal.sent);
    EXPECT_NE(sent.find("\x1b[39;1H\x1b[0;7mGrid  tree 5" + std::string(28, ' ')), std::string::npos);
    EXPECT_NE(sent.find("\x1b[40;1H\x1b[0;7mP grid  D full  1-9 select  M mutate    "), std::string::npos);
    adapter.setMode(3);
    display.close();
}

// In text mode the line keeps the last rows from the first present, the console scrolling above
// them; it is drawn again only when it changed, handed back for a full screen of pictures, and given
// back on the way out, where nothing more is left for the session to send.
TEST(TerminalDisplay, TextModeKeepsTheLastRowsForTheStatusLine) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<HalfBlockEncoder>(true));
    adapter.attachDisplay(&display);
    display.present(true);
    EXPECT_EQ(take(terminal.sent), "") << "no status line, no rows kept";

    KeptStatusLine line;
    display.showStatus(line);
    Status status;
    status.items = {{"tree 1", 0, 1}, {"Q quit", 2, 0}};
    line.report(status);
    display.present(true);
    const std::string rows = withCursorKept(statusRowsBytes({"tree 1  |  Q quit"}, 25, 80, 2));
    EXPECT_EQ(take(terminal.sent), keepStatusRows(25, 2) + rows);
    EXPECT_EQ(terminal.mainLeaving, giveStatusRowsBack(25, 2));
    display.present(true);
    EXPECT_EQ(take(terminal.sent), "") << "nothing changed, nothing sent";
    status.items[0].text = "tree 4";
    line.report(status);
    display.present(false);
    EXPECT_EQ(take(terminal.sent), withCursorKept(statusRowsBytes({"tree 4  |  Q quit"}, 25, 80, 2)));

    adapter.setMode(0x101);
    EXPECT_TRUE(take(terminal.sent).starts_with(wholeScreenRegion() + "<alternate>"));
    adapter.setMode(3);
    take(terminal.sent);
    terminal.terminalSize = {100, 30, 800, 480};
    terminal.resized = true;
    display.present(true);
    EXPECT_EQ(take(terminal.sent),
              keepStatusRows(30, 2) + withCursorKept(statusRowsBytes({"tree 4  |  Q quit"}, 30, 100, 2)))
        << "back from graphics, the rows are kept again at the size the terminal has now";
    display.close();
    EXPECT_EQ(take(terminal.sent), giveStatusRowsBack(30, 2));
    EXPECT_EQ(terminal.mainLeaving, "");
}

TEST(TerminalDisplay, FramesTheSelectedCellOverThePictureOnly) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    ScriptedClock clock;
    TerminalDisplay display(adapter, console, terminal, clock, std::make_unique<HalfBlockEncoder>(true));
    KeptStatusLine line;
    display.showStatus(line);
    adapter.attachDisplay(&display);
    adapter.setMode(0x101);
    // The picture all grey (entry 0); the brightest entry is 1, the darkest the first black, 2.
    adapter.setPaletteEntry(0, 0x202020);
    adapter.setPaletteEntry(1, 0x3F3F3F);
    Status status;
    status.items = {{"Grid"}};
    line.report(status);
    display.present(true);
    Screen plain;
    plain.feed(take(terminal.sent));
    const std::vector<std::uint8_t> memory(adapter.memory(), adapter.memory() + EmulatedAdapter::kMemorySize);

    // 640 x 480 on 80 x 24 cells: 64 columns from column 9, 48 half rows, each of 10 x 10 pixels.
    // Cell 7 is pixels (0, 0) to (200, 160): columns 9 to 28, rows 1 to 8; cell 3 is (400, 320) to
    // (600, 480): columns 49 to 68, rows 17 to 24.
    status.selectedCell = PictureRect{0, 0, 200, 160};
    line.report(status);
    display.present(true);
    Screen framed = plain;
    framed.feed(take(terminal.sent));
    EXPECT_EQ(framed.differences(plain), ringCells(1, 9, 8, 28));
    const std::string white = "38;2;255;255;255", black = "38;2;0;0;0", grey = "38;2;130;130;130";
    const auto cell = [](const std::string& upper, const std::string& lower) {
        return upper + "|4" + lower.substr(1) + "\xE2\x96\x80";
    };
    EXPECT_EQ(framed.cells[Screen::Place(1, 15)], cell(white, white)) << "the bright ring outside, the dark one inside";
    EXPECT_EQ(framed.cells[Screen::Place(2, 15)], cell(black, black));
    EXPECT_EQ(framed.cells[Screen::Place(7, 15)], cell(black, black));
    EXPECT_EQ(framed.cells[Screen::Place(8, 15)], cell(white, white));
    EXPECT_EQ(framed.cells[Screen::Place(4, 9)], cell(white, white));
    EXPECT_EQ(framed.cells[Screen::Place(4, 10)], cell(white, white));
    EXPECT_EQ(framed.cells[Screen::Place(4, 11)], cell(black, black));
    EXPECT_EQ(framed.cells[Screen::Place(4, 12)], cell(black, black));
    EXPECT_EQ(framed.cells[Screen::Place(4, 13)], cell(grey, grey));
    EXPECT_EQ(std::vector<std::uint8_t>(adapter.memory(), adapter.memory() + EmulatedAdapter::kMemorySize), memory)
        << "video memory never holds the frame";

    status.selectedCell = PictureRect{400, 320, 600, 480};
    line.report(status);
    display.present(true);
    const std::string moved = take(terminal.sent);
    EXPECT_EQ(moved.find("\x1b[2J"), std::string::npos) << "only the cells that changed are sent";
    framed.feed(moved);
    EXPECT_EQ(framed.differences(plain), ringCells(17, 49, 24, 68)) << "the old frame is gone";

    status.selectedCell.reset();
    line.report(status);
    display.present(true);
    framed.feed(take(terminal.sent));
    EXPECT_EQ(framed.differences(plain), std::set<Screen::Place>{}) << "no selection, no frame";
    adapter.setMode(3);
    display.close();
}

// While drawing, a pixel protocol's next frame waits until the terminal has answered the last one.
TEST(TerminalDisplay, PixelFramesWaitForTheTerminalToTakeTheLast) {
    enum Action { draw, answer, wrongAnswer };
    struct Step {
        const char* label;
        Action action;
        std::int64_t atMs;
        bool urgent;
        bool sent;  // A frame went.
    };
    const std::int64_t later = 2 * PresentGate::kIntervalMs;
    const Step steps[] = {
        {"the first frame, before a wait", draw, 0, true, true},
        {"drawing on, the first unanswered", draw, later, false, false},
        {"a reply that is no answer", wrongAnswer, later, false, false},
        {"answered", answer, later, false, true},
        {"drawing on, unanswered again", draw, 2 * later, false, false},
        {"before a wait the frame always goes", draw, 2 * later + 1, true, true},
        {"one of two answered", answer, 3 * later, false, false},
        {"both answered", answer, 3 * later, false, true},
        {"no answer for too long: the next goes anyway", draw, 3 * later + TerminalDisplay::kAnswerTimeoutMs, false,
         true},
    };
    for (const bool kitty : {false, true}) {
        EmulatedAdapter adapter;
        RecordingConsole console;
        RecordingOutput terminal;
        ScriptedClock clock;
        std::unique_ptr<PictureEncoder> encoder;
        if (kitty) {
            encoder = std::make_unique<KittyEncoder>();
        } else {
            encoder = std::make_unique<SixelEncoder>();
        }
        terminal.terminalSize = {100, 40, 1000, 800};  // Cells of 10 x 20: the picture at its own size.
        TerminalDisplay display(adapter, console, terminal, clock, std::move(encoder));
        adapter.attachDisplay(&display);
        adapter.setMode(0x101);
        for (std::uint32_t entry = 1; entry < 20; ++entry)
            adapter.setPaletteEntry(static_cast<std::int32_t>(entry), entry);
        take(terminal.sent);
        const std::string answered = kitty ? "\x1b_Gi=7;OK\x1b\\" : "\x1b[?62;c";
        const std::string unrelated = kitty ? "\x1b_Gi=31;OK\x1b\\" : "\x1b[?1;0;256S";
        std::uint8_t level = 0;
        for (const Step& step : steps) {
            clock.nowMs = step.atMs;
            if (step.action != draw) display.replied(step.action == answer ? answered : unrelated);
            adapter.storeByte(0xA0000, ++level);  // Something new to show at every step.
            display.present(step.urgent);
            const std::string sent = take(terminal.sent);
            const bool frame = sent.find(kitty ? "\x1b_Ga=T" : "\x1bP") != std::string::npos;
            EXPECT_EQ(frame, step.sent) << (kitty ? "kitty: " : "sixel: ") << step.label;
        }
        adapter.setMode(3);
    }
}
