#include "workspace/command_table.h"

namespace {

std::string keyText(char key, char lastKey) {
    std::string text(1, key);
    if (lastKey != key) text += std::string("-") + lastKey;
    return text;
}

std::string_view optionName(OptionChoice choice) {
    switch (choice) {
        case OptionChoice::palette: return "palette";
        case OptionChoice::fileName: return "file name";
        case OptionChoice::mutationType: return "mutation";
    }
    return "none";
}

template <class Value, std::size_t count, class Name>
std::vector<KeyLabel> labelsOf(const MenuKey<Value> (&menu)[count], Name name) {
    std::vector<KeyLabel> labels;
    for (const MenuKey<Value>& row : menu) {
        labels.push_back({row.key, row.key, keyText(row.key, row.key) + " " + std::string(name(row.value))});
    }
    return labels;
}

std::string commandLabel(const CommandKey& row, MutationType mutationType) {
    const bool breeds = row.command == Command::mutate && mutationType == MutationType::breed;
    return keyText(row.key, row.lastKey) + " " + std::string(breeds ? mutationName(mutationType) : row.hint);
}

}  // namespace

bool actsIn(KeyScope scope, ScreenMode mode) {
    switch (scope) {
        case KeyScope::both: return true;
        case KeyScope::text: return mode == ScreenMode::text;
        case KeyScope::graphics: return mode == ScreenMode::graphics;
    }
    return false;
}

Command commandFor(std::uint8_t key, ScreenMode mode) {
    const char wanted = tableKey(key);
    for (const CommandKey& row : kCommandKeys) {
        if (wanted >= row.key && wanted <= row.lastKey && actsIn(row.scope, mode)) return row.command;
    }
    return Command::none;
}

std::vector<KeyLabel> commandLabels(ScreenMode mode, MutationType mutationType) {
    std::vector<KeyLabel> labels;
    for (const CommandKey& row : kCommandKeys) {
        if (actsIn(row.scope, mode)) labels.push_back({row.key, row.lastKey, commandLabel(row, mutationType)});
    }
    return labels;
}

std::vector<KeyLabel> menuLabels(Menu menu) {
    switch (menu) {
        case Menu::options: return labelsOf(kOptionKeys, optionName);
        case Menu::palette: return labelsOf(kPaletteKeys, paletteName);
        case Menu::mutationType: return labelsOf(kMutationKeys, mutationName);
    }
    return {};
}
