#include "gallery/entry_json.h"

using nlohmann::json;

json summaryJson(const EntrySummary& entry) {
    return {{"id", entry.id},
            {"title", entry.title},
            {"palette", entry.palette},
            {"parent", entry.parent ? json(*entry.parent) : json(nullptr)},
            {"children", entry.children},
            {"created", entry.created}};
}

json detailJson(const EntryDetail& entry) {
    json detail = summaryJson(entry.summary);
    detail["tree"] = entry.tree;
    detail["session"] = entry.session ? json(*entry.session) : json(nullptr);
    detail["ancestors"] = entry.ancestors;
    detail["removedAncestors"] = entry.removedAncestors;
    detail["childIds"] = entry.childIds;
    return detail;
}

json pageJson(const EntryPage& page) {
    json entries = json::array();
    for (const EntrySummary& entry : page.entries) entries.push_back(summaryJson(entry));
    return {{"entries", entries}, {"next", page.next ? json(*page.next) : json(nullptr)}};
}

std::string errorBody(const std::string& message) {
    return json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace);
}
