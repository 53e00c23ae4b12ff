#include "workspace/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "workspace/commands.h"

namespace {
constexpr ScreenMode kModes[] = {ScreenMode::text, ScreenMode::graphics};

const char* modeName(ScreenMode mode) { return mode == ScreenMode::text ? "text" : "graphics"; }

std::string manual() {
    std::ifstream file(ZORVANE_MANUAL);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text of the manual's section or subsection that starts with heading, up to the next one.
std::string sectionOf(const std::string& page, const std::string& heading) {
    const std::size_t start = page.find("\n" + heading + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = page.find("\n.S", start + heading.size() + 2);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The manual's subsection of the keys that act in a scope.
std::string keysSection(const std::string& page, KeyScope scope) {
    switch (scope) {
        case KeyScope::both: return sectionOf(page, ".SS Both modes");
        case KeyScope::text: return sectionOf(page, ".SS Text mode");
        case KeyScope::graphics: return sectionOf(page, ".SS Graphics mode");
    }
    return {};
}

// How the manual sets a key in bold: "M", or "1 \fRto\fP 9" for a run.
std::string manualKey(char key, char lastKey) {
    if (key == lastKey) return std::string(".B ") + key + "\n";
    return std::string(".B ") + key + " \\fRto\\fP " + lastKey + "\n";
}
}  // namespace

// Each labelled key, sent as a button sends it and in lower case as typed, reaches the command of
// its row; no key reaches two commands in one mode.
TEST(CommandTable, EveryLabelledKeyReachesItsCommandInEitherCase) {
    for (const ScreenMode mode : kModes) {
        std::set<char> seen;
        for (const CommandRow& row : commandRows()) {
            if (!actsIn(row.scope, mode)) continue;
            for (char key = row.key; key <= row.lastKey; ++key) {
                EXPECT_TRUE(seen.insert(key).second) << key << " twice in " << modeName(mode);
                const auto lower = static_cast<std::uint8_t>(key >= 'A' && key <= 'Z' ? key + 32 : key);
                EXPECT_EQ(commandFor(static_cast<std::uint8_t>(key), mode), &row) << key << modeName(mode);
                EXPECT_EQ(commandFor(lower, mode), &row) << key << modeName(mode);
            }
        }
        for (const PromptKey& label : commandLabels(mode, MutationType::random)) {
            EXPECT_NE(commandFor(static_cast<std::uint8_t>(label.key), mode), nullptr) << keyLabel(label);
            EXPECT_EQ(keyLabel(label).front(), label.key) << "key first: " << keyLabel(label);
        }
    }
}

// Every row acts, and by an action of its own, so that a message finds a command's key by its
// action.
TEST(CommandTable, EachRowHasAnActionOfItsOwnThatFindsItsKey) {
    std::set<CommandAction> actions;
    for (const CommandRow& row : commandRows()) {
        ASSERT_NE(row.action, nullptr) << row.hint;
        EXPECT_TRUE(actions.insert(row.action).second) << row.hint << " shares its action";
        EXPECT_EQ(keyOf(row.action), row.key) << row.hint;
        EXPECT_FALSE(row.hint.empty()) << row.key;
    }
    EXPECT_EQ(keyOf(command::drawGrid), 'P');
    EXPECT_EQ(keyOf(command::displayTree), 'D');
    EXPECT_EQ(keyOf(command::drawFullScreen), 'D');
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
        const std::vector<PromptKey> labels = commandLabels(c.mode, c.type);
        ASSERT_LT(c.row, labels.size()) << c.label;
        EXPECT_EQ(keyLabel(labels[c.row]), c.label) << modeName(c.mode);
    }
    const std::vector<PromptKey> digits = commandLabels(ScreenMode::graphics, MutationType::random);
    EXPECT_EQ(digits[2].key, '1');
    EXPECT_EQ(digits[2].lastKey, '9');
}

TEST(CommandTable, MenusChooseByEitherCaseAndNameTheirChoicesAsTheStatusLineDoes) {
    auto labels = [](Menu menu) {
        std::vector<std::string> texts;
        for (const PromptKey& label : menuLabels(menu)) texts.push_back(keyLabel(label));
        return texts;
    };
    EXPECT_EQ(labels(Menu::options), (std::vector<std::string>{"P palette", "F file name", "U mutation"}));
    EXPECT_EQ(labels(Menu::palette), (std::vector<std::string>{"G grey", "4 bands", "R cube"}));
    EXPECT_EQ(labels(Menu::mutationType),
              (std::vector<std::string>{"P point", "A add", "S subtract", "R random", "G breed"}));

    EXPECT_EQ(menuChoice(kPaletteKeys, '4'), Palette::bands);
    EXPECT_EQ(menuChoice(kPaletteKeys, 'r'), Palette::cube);
    EXPECT_EQ(menuChoice(kMutationKeys, 'g'), MutationType::breed);
    EXPECT_EQ(menuChoice(kMutationKeys, 'S'), MutationType::subtract);
    EXPECT_EQ(menuChoice(kOptionKeys, 'u'), OptionChoice::mutationType);
    EXPECT_FALSE(menuChoice(kPaletteKeys, 'x'));
    EXPECT_FALSE(menuChoice(kOptionKeys, '4')) << "4 chooses only in the palette menu";
    EXPECT_EQ(menuKeyFor(kMutationKeys, MutationType::breed), 'G');
    EXPECT_EQ(menuKeyFor(kOptionKeys, OptionChoice::fileName), 'F');
}

// The manual's KEYS section has an entry for every row, under the modes the row acts in, and its
// options menus name every menu key with the word the buttons give it.
TEST(CommandTable, TheManualListsEveryRowAndEveryMenuKey) {
    const std::string page = manual();
    ASSERT_NE(page.find(".SH KEYS"), std::string::npos) << "manual not read from " << ZORVANE_MANUAL;
    for (const CommandRow& row : commandRows()) {
        const std::string section = keysSection(page, row.scope);
        ASSERT_FALSE(section.empty()) << "no subsection for the keys of " << row.hint;
        EXPECT_NE(section.find(".TP\n" + manualKey(row.key, row.lastKey)), std::string::npos)
            << row.key << " (" << row.hint << ") is not listed where its modes are" << section;
    }
    const std::string menus = sectionOf(page, ".SS Options menus");
    for (const Menu menu : {Menu::palette, Menu::mutationType}) {
        for (const PromptKey& key : menuLabels(menu)) {
            const std::regex entry("\\.B " + std::string(1, key.key) + "\n\\.IR? " + key.word + "[ \n]");
            EXPECT_TRUE(std::regex_search(menus, entry)) << keyLabel(key) << " is not in the options menus";
        }
    }
    const std::string textMode = keysSection(page, KeyScope::text);
    for (const PromptKey& key : menuLabels(Menu::options)) {
        EXPECT_NE(textMode.find(".B " + std::string(1, key.key) + "\n" + key.word), std::string::npos)
            << keyLabel(key) << " is not in the options menu's entry";
    }
}
