#include "platform/web/page_buttons.h"

#include <string_view>
#include <vector>

#include "workspace/command_table.h"

namespace pageButtons {

namespace {

using pageControls::Screen;

constexpr std::string_view kKeypadOrder = "789456123";

// The keys of a screen, each labelled key first ("M breed"), and what a button of it sends.
struct Labelled {
    std::string sent;
    std::string label;
};

std::vector<Labelled> keysOf(Screen screen, MutationType mutationType) {
    std::vector<KeyLabel> labels;
    switch (screen) {
        case Screen::anyKey: return {{" ", "Space go on"}};
        case Screen::autoEvolving: return {{" ", "Space stop"}};
        case Screen::fileName: return {{"Enter", "Enter use the name"}};
        case Screen::textMenu: labels = commandLabels(ScreenMode::text, mutationType); break;
        case Screen::graphics: labels = commandLabels(ScreenMode::graphics, mutationType); break;
        case Screen::optionsMenu: labels = menuLabels(Menu::options); break;
        case Screen::paletteMenu: labels = menuLabels(Menu::palette); break;
        case Screen::mutationMenu: labels = menuLabels(Menu::mutationType); break;
    }
    std::vector<Labelled> keys;
    for (const KeyLabel& label : labels) {
        const char key = label.key >= 'A' && label.key <= 'Z' ? static_cast<char>(label.key - 'A' + 'a') : label.key;
        keys.push_back({label.lastKey != label.key ? std::string() : std::string(1, key), label.label});
    }
    return keys;
}

MutationType mutationTypeOf(std::int32_t type) {
    return type >= 0 && type <= 4 ? static_cast<MutationType>(type) : MutationType::random;
}

}  // namespace

std::string buttonsFor(Screen screen, std::int32_t mutationType) {
    std::string text;
    for (const Labelled& key : keysOf(screen, mutationTypeOf(mutationType))) {
        if (key.sent.empty()) {
            for (const char& digit : kKeypadOrder) text.append(1, digit).append("\t").append(1, digit).append("\n");
            continue;
        }
        const std::size_t space = key.label.find(' ');
        text.append(key.sent).append("\t").append(key.label.substr(0, space)).append("\t");
        text.append(key.label.substr(space + 1)).append("\n");
    }
    return text;
}

std::string keysTable() {
    struct Titled {
        Screen screen;
        std::string_view title;
    };
    constexpr Titled kScreens[] = {
        {Screen::textMenu, "Text menu"},
        {Screen::graphics, "Graphics mode"},
        {Screen::optionsMenu, "Options (O)"},
        {Screen::paletteMenu, "Palettes (O, P)"},
        {Screen::mutationMenu, "Mutation types (O, U)"},
        {Screen::fileName, "File name (O, F)"},
        {Screen::autoEvolving, "Evolving (A)"},
        {Screen::anyKey, "The banner, a shown tree"},
    };
    std::string table;
    for (const Titled& titled : kScreens) {
        table.append("= ").append(titled.title).append("\n");
        for (const Labelled& key : keysOf(titled.screen, MutationType::random)) {
            const std::size_t space = key.label.find(' ');
            table.append(key.label.substr(0, space)).append("\t").append(key.label.substr(space + 1)).append("\n");
        }
    }
    return table;
}

}  // namespace pageButtons
