#include "platform/status_line.h"

#include "platform/display.h"

StatusLine::~StatusLine() = default;

void KeptStatusLine::report(const Status& status) {
    if (status == current) return;
    current = status;
    ++changeCount;
    if (presenter != nullptr) presenter->present(false);
}

namespace {

std::string joined(const std::vector<StatusItem>& items, const std::vector<bool>& kept) {
    std::string line;
    const StatusItem* previous = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!kept[i]) continue;
        if (previous != nullptr) line += previous->group == items[i].group ? "  " : "  |  ";
        line += items[i].text;
        previous = &items[i];
    }
    return line;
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

std::string statusText(const Status& status, std::size_t columns) {
    std::vector<bool> kept(status.items.size(), true);
    std::string line = joined(status.items, kept);
    while (line.size() > columns) {
        kept[nextToDrop(status.items, kept)] = false;
        line = joined(status.items, kept);
    }
    return line;
}
