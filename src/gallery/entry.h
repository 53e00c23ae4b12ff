#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Entries are numbered by the store from 1 upwards, in the order they were published.
using EntryId = std::int64_t;

// What a publish hands to the store: the checked request and what was made of it.
struct NewEntry {
    std::string title;
    std::string palette;  // grey, bands or cube.
    std::optional<EntryId> parent;
    std::string tree;
    std::optional<std::string> session;
    std::string tokenHash;  // The delete token's hash; the token itself is never stored.
    std::string thumbnailPng;
    std::string picturePng;
};

// One entry as the list shows it. A removed entry keeps its number and its place in its
// children's lineage, but nothing else of it is kept.
struct EntrySummary {
    EntryId id = 0;
    std::string title;
    std::string palette;
    std::optional<EntryId> parent;
    std::int64_t children = 0;  // Entries published with this one as their parent, removed ones left out.
    std::string created;        // UTC, as 2027-01-02T07:49:03Z.
};

// One entry in full.
struct EntryDetail {
    EntrySummary summary;
    std::string tree;
    std::optional<std::string> session;
    std::vector<EntryId> ancestors;  // From the parent up to the root; removed ones included.
    std::vector<EntryId> removedAncestors;
    std::vector<EntryId> childIds;  // Oldest first.
};

struct EntryPage {
    std::vector<EntrySummary> entries;
    std::optional<EntryId> next;  // The `before` of the next page, when there is one.
};

enum class EntryOrder {
    newest,     // Newest first, a page at a time.
    continued,  // Most children first, then newest.
};

enum class PictureKind { thumbnail, picture };
