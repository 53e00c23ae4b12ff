#include "platform/status_line.h"

#include <string_view>

#include "platform/display.h"

StatusLine::~StatusLine() = default;

void KeptStatusLine::report(const Status& status) {
    if (status == current) return;
    current = status;
    ++changeCount;
    if (presenter != nullptr) presenter->present(false);
}

namespace {

// Lines being filled: each item goes on the last line where it fits after its separator, else on a
// new line; false once more than maxLines would be needed or an item is wider than a line.
class LineFiller {
public:
    LineFiller(std::size_t columnCount, std::size_t lineCount) : columns(columnCount), maxLines(lineCount) {}

    bool add(const std::string& text, std::string_view separator) {
        if (!lines.empty() && lines.back().size() + separator.size() + text.size() <= columns) {
            lines.back() += separator;
            lines.back() += text;
            return true;
        }
        return text.size() <= columns && startLine(text);
    }
    bool startLine(const std::string& text) {
        if (lines.size() == maxLines) return false;
        lines.push_back(text);
        return true;
    }
    std::size_t width() const { return columns; }
    std::vector<std::string> lines;

private:
    std::size_t columns, maxLines;
};

// The kept items in runs of one group, each run with its items joined.
struct Run {
    std::vector<const StatusItem*> items;
    std::string text;
};

std::vector<Run> runsOf(const std::vector<StatusItem>& items, const std::vector<bool>& kept) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!kept[i]) continue;
        if (runs.empty() || runs.back().items.back()->group != items[i].group) {
            runs.push_back({{}, items[i].text});
        } else {
            runs.back().text += "  " + items[i].text;
        }
        runs.back().items.push_back(&items[i]);
    }
    return runs;
}

// Item by item: the fewest lines the items can take in their order.
std::vector<std::string> byItems(const std::vector<Run>& runs, std::size_t columns, std::size_t maxLines) {
    LineFiller filler(columns, maxLines);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (std::size_t i = 0; i < runs[r].items.size(); ++i) {
            if (!filler.add(runs[r].items[i]->text, i > 0 ? "  " : "  |  ")) return {};
        }
    }
    return filler.lines;
}

// Group by group where a group fits on a line of its own, so that a break falls between groups;
// item by item within a group wider than a line.
std::vector<std::string> byGroups(const std::vector<Run>& runs, std::size_t columns, std::size_t maxLines) {
    LineFiller filler(columns, maxLines);
    for (const Run& run : runs) {
        if (filler.add(run.text, "  |  ")) continue;
        if (run.text.size() <= columns) return {};
        for (std::size_t i = 0; i < run.items.size(); ++i) {
            if (!filler.add(run.items[i]->text, i > 0 ? "  " : "  |  ")) return {};
        }
    }
    return filler.lines;
}

// The kept items on at most maxLines lines, broken between groups where that fits; empty when they
// do not fit.
std::vector<std::string> laidOut(const std::vector<StatusItem>& items, const std::vector<bool>& kept,
                                 std::size_t columns, std::size_t maxLines) {
    const std::vector<Run> runs = runsOf(items, kept);
    std::vector<std::string> lines = byGroups(runs, columns, maxLines);
    return lines.empty() ? byItems(runs, columns, maxLines) : lines;
}

// The kept item that gives way next: the highest rank, the rightmost among equals.
std::size_t nextToDrop(const std::vector<StatusItem>& items, const std::vector<bool>& kept) {
    std::size_t victim = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (kept[i] && (victim == items.size() || items[i].rank >= items[victim].rank)) victim = i;
    }
    return victim;
}

}  // namespace

// Items give way in rank order until the rest fit. On several lines, where they break can make items
// give way that the room left would hold (a long message moving down a line takes the keys with it),
// so these are tried again, the least ready to give way first; on one line no room is left so.
std::vector<std::string> statusLines(const Status& status, std::size_t columns, std::size_t maxLines) {
    const std::vector<StatusItem>& items = status.items;
    std::vector<bool> kept(items.size(), true);
    std::vector<std::size_t> dropped;
    std::vector<std::string> lines = laidOut(items, kept, columns, maxLines);
    while (lines.empty() && dropped.size() < items.size()) {
        dropped.push_back(nextToDrop(items, kept));
        kept[dropped.back()] = false;
        lines = laidOut(items, kept, columns, maxLines);
    }
    if (lines.empty() || maxLines < 2) return lines;
    for (auto again = dropped.rbegin(); again != dropped.rend(); ++again) {
        kept[*again] = true;
        std::vector<std::string> more = laidOut(items, kept, columns, maxLines);
        if (more.empty()) {
            kept[*again] = false;
        } else {
            lines = std::move(more);
        }
    }
    return lines;
}

std::string statusText(const Status& status, std::size_t columns) {
    std::vector<std::string> lines = statusLines(status, columns, 1);
    return lines.empty() ? std::string() : std::move(lines.front());
}
