#include "platform/web/page_controls.h"

namespace pageControls {

namespace {

// The row of the nine digits, which the page shows as a keypad.
constexpr std::string_view kDigits = "1-9";
constexpr std::string_view kKeypadOrder = "789456123";

constexpr Control kAnyKey[] = {{" ", "Space", "go on"}};
constexpr Control kTextMenu[] = {
    {"g", "G", "graphics"},  {"d", "D", "show tree"}, {"o", "O", "options"},
    {"w", "W", "write .pt"}, {"n", "N", "new trees"}, {"r", "R", "new seed"},
    {"m", "M", "mutate"},    {"q", "Q", "quit"},      {kDigits, "1-9", "select"},
};
constexpr Control kGraphics[] = {
    {"p", "P", "grid"}, {"d", "D", "full"}, {"m", "M", "mutate"}, {"a", "A", "auto"},         {"w", "W", "export"},
    {"t", "T", "text"}, {"n", "N", "new"},  {"q", "Q", "quit"},   {kDigits, "1-9", "select"},
};
constexpr Control kAutoEvolving[] = {{" ", "Space", "stop"}};
constexpr Control kOptionsMenu[] = {{"p", "P", "palette"}, {"f", "F", "file name"}, {"u", "U", "mutate type"}};
constexpr Control kPaletteMenu[] = {{"g", "G", "grey"}, {"4", "4", "four colours"}, {"r", "R", "RGB"}};
constexpr Control kMutationMenu[] = {
    {"p", "P", "point"}, {"a", "A", "add"}, {"s", "S", "subtract"}, {"r", "R", "random"}, {"g", "G", "breed 8"},
};
constexpr Control kFileName[] = {{"Enter", "Enter", "use the name"}};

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
    {Screen::anyKey, "Banner, shown tree"},
};

std::string_view trimmed(std::string_view row) {
    const std::size_t end = row.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1);
}

}  // namespace

Screen screenOf(const Status& status, const TextScreen& text) {
    if (status.autoEvolving) return Screen::autoEvolving;
    if (status.graphics) return Screen::graphics;
    const int cursor = text.cursorRow();
    const std::string_view current = trimmed(text.row(cursor));
    const std::string_view above = cursor > 0 ? trimmed(text.row(cursor - 1)) : std::string_view();
    if (current == "Enter the filename." || above == "Enter the filename.") return Screen::fileName;
    const std::string_view last = current.empty() ? above : current;
    if (last == "m(U)tate type") return Screen::optionsMenu;
    if (last == "(R)gb") return Screen::paletteMenu;
    if (last == "(G)enerate 8 mutations") return Screen::mutationMenu;
    if (last.starts_with("Press any key")) return Screen::anyKey;
    return Screen::textMenu;
}

std::span<const Control> controlsOf(Screen screen) {
    switch (screen) {
        case Screen::anyKey: return kAnyKey;
        case Screen::textMenu: return kTextMenu;
        case Screen::graphics: return kGraphics;
        case Screen::autoEvolving: return kAutoEvolving;
        case Screen::optionsMenu: return kOptionsMenu;
        case Screen::paletteMenu: return kPaletteMenu;
        case Screen::mutationMenu: return kMutationMenu;
        case Screen::fileName: return kFileName;
    }
    return kAnyKey;
}

std::string controlsText(Screen screen, std::int32_t mutationType) {
    std::string text;
    const auto line = [&](std::string_view key, std::string_view shown, std::string_view label) {
        text.append(key).append("\t").append(shown).append("\t").append(label).append("\n");
    };
    for (const Control& control : controlsOf(screen)) {
        if (control.key == kDigits) {
            for (const char& digit : kKeypadOrder) line({&digit, 1}, {&digit, 1}, "");
        } else if (control.key == "m" && mutationType == 0) {
            line(control.key, control.shown, "breed");
        } else {
            line(control.key, control.shown, control.label);
        }
    }
    return text;
}

std::string keysTable() {
    std::string table;
    for (const Titled& titled : kScreens) {
        table.append("= ").append(titled.title).append("\n");
        for (const Control& control : controlsOf(titled.screen)) {
            const std::string_view label = control.key == "m" ? "mutate, or breed" : control.label;
            table.append(control.shown).append("\t").append(label).append("\n");
        }
    }
    return table;
}

}  // namespace pageControls
