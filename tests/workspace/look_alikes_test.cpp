#include "workspace/look_alikes.h"

#include <variant>
#include <vector>

#include "picture/picture_rows.h"
#include "tree/parse.h"
#include "workspace/status_report.h"
#include "workspace_fixture.h"

namespace {

std::unique_ptr<Tree> treeOf(const char* expression) {
    auto parsed = parseTreeFile(expression);
    return std::move(std::get<ParsedTree>(parsed).tree);
}

std::vector<std::uint8_t> picture(const Tree& tree, std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
    PictureRows(tree, width, height).compute(0, height, pixels.data());
    return pixels;
}

class LookAlikesTest : public WorkspaceTest {
protected:
    // Slot 5 holds the parent, the other slots in order 1 2 3 4 6 7 8 9 hold the mutants.
    void breedInto(const char* parent, const std::vector<const char*>& mutants) {
        workspace.slot(5) = treeOf(parent);
        std::size_t next = 0;
        for (std::int32_t number = 1; number <= 9; ++number) {
            if (number != 5) workspace.slot(number) = treeOf(mutants[next++]);
        }
    }
};

}  // namespace

// A mutant looks like its parent when the grid's cell shows the same pixels: another text can, and
// so can a picture that differs only outside the cell's size.
TEST_F(LookAlikesTest, CountsTheMutantsThatShowTheParentsPixelsInACell) {
    const char* const inCellOnly = "(X+(Y/100))";  // Y / 100 is 0 for the cell's Y of -80 to 79.
    ASSERT_NE(picture(*treeOf(inCellOnly), 640, 480), picture(*treeOf("X"), 640, 480))
        << "the full screen tells it from X";
    const struct Case {
        const char* label;
        std::vector<const char*> mutants;
        std::int32_t alike;
    } cases[] = {
        {"all different", {"(X+1)", "Y", "(X*Y)", "(X-1)", "(X+2)", "(X+3)", "(X*2)", "-X"}, 0},
        {"one copy", {"X", "Y", "(X*Y)", "(X-1)", "(X+2)", "(X+3)", "(X*2)", "-X"}, 1},
        {"other texts alike", {"(X+256)", "(X&255)", inCellOnly, "(X-1)", "X", "(X+3)", "(X*2)", "-X"}, 4},
        {"all copies", {"X", "X", "X", "X", "X", "X", "X", "X"}, 8},
    };
    for (const Case& c : cases) {
        breedInto("X", c.mutants);
        EXPECT_EQ(lookAlikesOfTheCentre(workspace), c.alike) << c.label;
    }
}

// Counting draws nothing from the random source and stores nothing in video memory.
TEST_F(LookAlikesTest, TouchesNeitherTheRandomSourceNorVideoMemory) {
    press("gp");  // The grid in video memory.
    const std::vector<std::uint8_t> memory(machine.adapter.memory(),
                                           machine.adapter.memory() + EmulatedAdapter::kMemorySize);
    seedRandom(77);
    lookAlikesOfTheCentre(workspace);
    const std::int32_t draw = nextRandom();
    seedRandom(77);
    EXPECT_EQ(draw, nextRandom());
    EXPECT_EQ(memory, std::vector<std::uint8_t>(machine.adapter.memory(),
                                                machine.adapter.memory() + EmulatedAdapter::kMemorySize));
}

// After a breeding the line says how many look like the parent, in both modes.
TEST_F(LookAlikesTest, TheBreedingMessageSaysHowManyLookLikeTheParent) {
    const struct Case {
        std::vector<const char*> mutants;
        bool graphics;
        const char* said;
    } cases[] = {
        {{"(X+1)", "Y", "(X*Y)", "(X-1)", "(X+2)", "(X+3)", "(X*2)", "-X"},
         false,
         "8 mutants of tree 7 bred; none looks like it"},
        {{"X", "Y", "(X*Y)", "(X-1)", "(X+2)", "(X+3)", "(X*2)", "-X"},
         false,
         "8 mutants of tree 7 bred; 1 looks like it"},
        {{"X", "X", "X", "(X-1)", "(X+2)", "(X+3)", "(X*2)", "-X"},
         true,
         "8 mutants of tree 7 bred; 3 look like it: P shows them"},
        {{"X", "X", "X", "X", "X", "X", "X", "X"}, true, "8 mutants of tree 7 bred; 8 look like it: P shows them"},
    };
    for (const Case& c : cases) {
        breedInto("X", c.mutants);
        workspace.mutationType = MutationType::breed;
        workspace.selected = 5;
        workspace.screenMode = c.graphics ? ScreenMode::graphics : ScreenMode::text;
        EXPECT_EQ(report::mutate(workspace, {7, workspace.fileName}).said, c.said);
    }
}
