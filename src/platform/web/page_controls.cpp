#include "platform/web/page_controls.h"

namespace pageControls {

namespace {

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

}  // namespace pageControls
