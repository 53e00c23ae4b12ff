#include "platform/status_line.h"

#include <string_view>

StatusLine::~StatusLine() = default;

namespace {

std::string_view viewName(const Status& status) {
    if (status.autoEvolving) return "Auto";
    switch (status.view) {
        case StatusView::blank: return "Graphics";
        case StatusView::grid: return "Grid";
        case StatusView::fullScreen: return "Full screen";
    }
    return "Graphics";
}

std::string_view paletteName(std::int32_t kind) {
    switch (kind) {
        case 1: return "4 colours";
        case 2: return "grey";
        case 3: return "RGB";
        default: return "no palette";
    }
}

std::string_view mutationName(std::int32_t type) {
    switch (type) {
        case 0: return "breed";
        case 1: return "random";
        case 2: return "point";
        case 3: return "add";
        case 4: return "subtract";
        default: return "no mutation";
    }
}

// "Wrote OutPut.tga OutPut.pt", or with what failed: "Could not write OutPu1.tga: No space left on
// device; wrote OutPu1.pt", in the order in which they were written.
std::string writtenText(const std::vector<WrittenFile>& files) {
    if (files.empty()) return "Nothing written";
    std::string text;
    bool listingWritten = false;
    for (const WrittenFile& file : files) {
        if (file.error.empty() && listingWritten) {
            text += " " + file.name;
            continue;
        }
        if (!text.empty()) text += "; ";
        text += file.error.empty() ? "wrote " + file.name : "could not write " + file.name + ": " + file.error;
        listingWritten = file.error.empty();
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string message(const Status& status) {
    if (status.autoEvolving) return "Any key stops";
    if (status.written) return writtenText(*status.written);
    if (status.view == StatusView::blank) return "Press P for the grid or D for the full picture";
    return {};
}

std::string keys(const Status& status, bool shortened) {
    const bool breeds = status.mutationType == 0;
    if (shortened) return "P D 1-9 M A W T Q";
    return std::string("P grid  D full  1-9 select  ") + (breeds ? "M breed" : "M mutate") +
           "  A auto  W export  T text  Q quit";
}

}  // namespace

std::string statusText(const Status& status, std::size_t columns) {
    std::string line = std::string(viewName(status)) + "  tree " + std::to_string(status.selected) + "  " +
                       std::string(paletteName(status.paletteKind)) + "  " +
                       std::string(mutationName(status.mutationType));
    const std::string said = message(status);
    if (!said.empty()) line += "  |  " + said;
    if (!status.autoEvolving) {
        const std::string full = line + "  |  " + keys(status, false);
        line = full.size() <= columns ? full : line + "  |  " + keys(status, true);
    }
    if (line.size() > columns) line.resize(columns);
    return line;
}
