#include "workspace/command_table.h"

#include "workspace/commands.h"
#include "workspace/status_report.h"

namespace {

constexpr CommandRow kRows[] = {
    {'P', 'P', KeyScope::graphics, "grid", command::drawGrid, nullptr},
    {'D', 'D', KeyScope::graphics, "full", command::drawFullScreen, nullptr},
    {'1', '9', KeyScope::both, "select", command::selectTree, report::selectTree},
    {'M', 'M', KeyScope::both, "mutate", command::mutate, report::mutate},
    {'A', 'A', KeyScope::graphics, "auto", command::autoEvolve, report::autoEvolve},
    {'W', 'W', KeyScope::graphics, "export", command::exportPicture, report::exportPicture},
    {'T', 'T', KeyScope::graphics, "text", command::returnToText, nullptr},
    {'Q', 'Q', KeyScope::both, "quit", command::quit, nullptr},
    {'N', 'N', KeyScope::both, "new", command::newTrees, report::newTrees},
    {'R', 'R', KeyScope::both, "seed", command::newSeed, report::newSeed},
    {'G', 'G', KeyScope::text, "graphics", command::enterGraphics, report::enterGraphics},
    {'D', 'D', KeyScope::text, "show", command::displayTree, nullptr},
    {'O', 'O', KeyScope::text, "options", command::options, report::options},
    {'W', 'W', KeyScope::text, "write", command::writeTree, report::writeTree},
};

std::string_view optionName(OptionChoice choice) {
    switch (choice) {
        case OptionChoice::palette: return "palette";
        case OptionChoice::fileName: return "file name";
        case OptionChoice::mutationType: return "mutation";
    }
    return "none";
}

template <class Value, std::size_t count, class Name>
std::vector<PromptKey> labelsOf(const MenuKey<Value> (&menu)[count], Name name) {
    std::vector<PromptKey> labels;
    for (const MenuKey<Value>& row : menu) labels.push_back({row.key, row.key, std::string(name(row.value))});
    return labels;
}

std::string commandWord(const CommandRow& row, MutationType mutationType) {
    const bool breeds = row.action == command::mutate && mutationType == MutationType::breed;
    return std::string(breeds ? mutationName(mutationType) : row.hint);
}

}  // namespace

std::span<const CommandRow> commandRows() { return kRows; }

bool actsIn(KeyScope scope, ScreenMode mode) {
    switch (scope) {
        case KeyScope::both: return true;
        case KeyScope::text: return mode == ScreenMode::text;
        case KeyScope::graphics: return mode == ScreenMode::graphics;
    }
    return false;
}

const CommandRow* commandFor(std::uint8_t key, ScreenMode mode) {
    const char wanted = tableKey(key);
    for (const CommandRow& row : kRows) {
        if (wanted >= row.key && wanted <= row.lastKey && actsIn(row.scope, mode)) return &row;
    }
    return nullptr;
}

char keyOf(CommandAction action) {
    for (const CommandRow& row : kRows) {
        if (row.action == action) return row.key;
    }
    return '?';
}

std::vector<PromptKey> commandLabels(ScreenMode mode, MutationType mutationType) {
    std::vector<PromptKey> labels;
    for (const CommandRow& row : kRows) {
        if (actsIn(row.scope, mode)) labels.push_back({row.key, row.lastKey, commandWord(row, mutationType)});
    }
    return labels;
}

std::vector<PromptKey> menuLabels(Menu menu) {
    switch (menu) {
        case Menu::options: return labelsOf(kOptionKeys, optionName);
        case Menu::palette: return labelsOf(kPaletteKeys, paletteName);
        case Menu::mutationType: return labelsOf(kMutationKeys, mutationName);
    }
    return {};
}
