/*
 * Checks that the key table, the lookup of typed keys and the label texts agree with one another
 * in both screen modes. The first test runs the table and the labels through the lookup, the
 * second pins label texts by position, and the third covers the menus, where a key counts only
 * within its own table. The tests share no changing state.
 */
#include "workspace/command_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {
constexpr ScreenMode kModes[] = {ScreenMode::text, ScreenMode::graphics};

const char* modeName(ScreenMode mode) { return mode == ScreenMode::text ? "text" : "graphics"; }
}  // namespace

// Each labelled key, sent as a button sends it and in lower case as typed, reaches the command of
// its row; no key reaches two commands in one mode.
TEST(CommandTable, EveryLabelledKeyReachesItsCommandInEitherCase) {
    for (const ScreenMode mode : kModes) {
        // A new set for each mode, because a key may stand in two rows as long as no mode has
        // both.
        std::set<char> seen;
        for (const CommandKey& row : kCommandKeys) {
            if (!actsIn(row.scope, mode)) continue;
            // A row covers key to lastKey inclusive, so a row from 1 to 9 gives nine keys. A
            // single-key row needs lastKey equal to key, or the loop would pass it over unchecked.
            for (char key = row.key; key <= row.lastKey; ++key) {
                EXPECT_TRUE(seen.insert(key).second) << key << " twice in " << modeName(mode);
                // ASCII puts lower case 32 above upper case: D is 68 and d is 100. Digits have no
                // case and are looked up unchanged.
                const auto lower = static_cast<std::uint8_t>(key >= 'A' && key <= 'Z' ? key + 32 : key);
                EXPECT_EQ(commandFor(static_cast<std::uint8_t>(key), mode), row.command) << key << modeName(mode);
                EXPECT_EQ(commandFor(lower, mode), row.command) << key << modeName(mode);
            }
        }
        for (const KeyLabel& label : commandLabels(mode, MutationType::random)) {
            EXPECT_NE(commandFor(static_cast<std::uint8_t>(label.key), mode), Command::none) << label.label;
            EXPECT_EQ(label.label.front(), label.key) << "key first: " << label.label;
        }
    }
}

TEST(CommandTable, LabelsPutTheKeyFirstAndNameWhatMDoes) {
    struct Case {
        ScreenMode mode;
        MutationType type;
        std::size_t row;  // Index in the mode's labels.
        const char* label;
    };
    const Case cases[] = {
        {ScreenMode::graphics, MutationType::random, 0, "P grid"},
        {ScreenMode::graphics, MutationType::random, 2, "1-9 select"},
        {ScreenMode::graphics, MutationType::random, 3, "M mutate"},
        {ScreenMode::graphics, MutationType::breed, 3, "M breed"},
        {ScreenMode::text, MutationType::point, 1, "M mutate"},
        {ScreenMode::text, MutationType::breed, 1, "M breed"},
        {ScreenMode::text, MutationType::random, 5, "G graphics"},
    };
    for (const Case& c : cases) {
        const std::vector<KeyLabel> labels = commandLabels(c.mode, c.type);
        // Ends the test on a short list, since the next line would read past its end.
        ASSERT_LT(c.row, labels.size()) << c.label;
        EXPECT_EQ(labels[c.row].label, c.label) << modeName(c.mode);
    }
    // A range has a single label, whose key and lastKey carry its two ends.
    const std::vector<KeyLabel> digits = commandLabels(ScreenMode::graphics, MutationType::random);
    EXPECT_EQ(digits[2].key, '1');
    EXPECT_EQ(digits[2].lastKey, '9');
}

TEST(CommandTable, MenusChooseByEitherCaseAndNameTheirChoicesAsTheStatusLineDoes) {
    auto labels = [](Menu menu) {
        std::vector<std::string> texts;
        for (const KeyLabel& label : menuLabels(menu)) texts.push_back(label.label);
        return texts;
    };
    EXPECT_EQ(labels(Menu::options), (std::vector<std::string>{"P palette", "F file name", "U mutation"}));
    EXPECT_EQ(labels(Menu::palette), (std::vector<std::string>{"G grey", "4 bands", "R cube"}));
    EXPECT_EQ(labels(Menu::mutationType),
              (std::vector<std::string>{"P point", "A add", "S subtract", "R random", "G breed"}));

    // The table passed in decides what a key means: G is grey among the palettes but breed among
    // the mutation types.
    EXPECT_EQ(menuChoice(kPaletteKeys, '4'), Palette::bands);
    EXPECT_EQ(menuChoice(kPaletteKeys, 'r'), Palette::cube);
    EXPECT_EQ(menuChoice(kMutationKeys, 'g'), MutationType::breed);
    EXPECT_EQ(menuChoice(kMutationKeys, 'S'), MutationType::subtract);
    EXPECT_EQ(menuChoice(kOptionKeys, 'u'), OptionChoice::mutationType);
    EXPECT_FALSE(menuChoice(kPaletteKeys, 'x'));
    EXPECT_FALSE(menuChoice(kOptionKeys, '4')) << "4 chooses only in the palette menu";
}
