#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "gallery/entry.h"

// The API's forms of entries: {"id", "title", "palette", "parent", "children", "created"}, and in
// full with "tree", "session", "ancestors" (from the parent up to the root), "removedAncestors"
// and "childIds".
nlohmann::json summaryJson(const EntrySummary& entry);
nlohmann::json detailJson(const EntryDetail& entry);

// {"entries": [summaries], "next": id or null} as text, the same bytes as summaryJson's objects
// dumped in an array, written directly: the list is the gallery's busiest answer, and building it
// as a tree of JSON values had cost more than the query.
std::string pageBody(const EntryPage& page);

// {"error": message}, as every error is answered.
std::string errorBody(const std::string& message);
