#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/status_line.h"

// The pieces of a status line, split at its separators ("  |  " between groups, two blanks within
// one), so that a test can tell whether the line shows whole items only.
inline std::vector<std::string> shownItems(const std::string& line) {
    std::vector<std::string> items;
    for (std::size_t start = 0; !line.empty();) {
        const std::size_t bar = line.find("  |  ", start);
        const std::size_t end = std::min(bar, line.find("  ", start));
        items.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + (end == bar ? 5 : 2);
    }
    return items;
}

// Whether every piece of line is one of status's items, whole, in the items' order.
inline ::testing::AssertionResult showsWholeItemsInOrder(const std::string& line, const Status& status) {
    std::size_t next = 0;
    for (const std::string& shown : shownItems(line)) {
        while (next < status.items.size() && status.items[next].text != shown) ++next;
        if (next == status.items.size()) {
            return ::testing::AssertionFailure()
                   << "'" << shown << "' is not a whole item in order in '" << line << "'";
        }
        ++next;
    }
    return ::testing::AssertionSuccess();
}
