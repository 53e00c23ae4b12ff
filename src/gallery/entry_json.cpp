/*
 * Turns entries, pages of entries and error messages into the JSON text the API answers with. A
 * single entry is built as a JSON value, the full form extending the summary, while a page is
 * appended straight to a string. Both ways have to give the same bytes for the same entry, so a
 * key added to the summary must also be added to the page, in its sorted place.
 */
#include "gallery/entry_json.h"

#include <algorithm>
#include <charconv>

using nlohmann::json;

namespace {

// The replace handler puts U+FFFD where bytes are not UTF-8; the default one would throw and lose
// the whole answer.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void appendNumber(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room
    // and its error is not looked at.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// A string as dump() writes it: printable ASCII without quotes or backslashes as it stands, and
// anything else (escapes, UTF-8, bytes that are not UTF-8) through the library's own serializer.
void appendString(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte <= 0x7e && byte != '"' && byte != '\\';
    });
    if (!plain) {
        out += dumped(json(text));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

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

std::string pageBody(const EntryPage& page) {
    std::string out;
    // An estimate, not a limit: 24 entries reserve 32 + 128 * 24 = 3104 bytes, and long titles
    // make the string grow.
    out.reserve(32 + 128 * page.entries.size());
    out += "{\"entries\":[";
    for (const EntrySummary& entry : page.entries) {
        // Compares addresses, not contents, so two equal entries still get their comma.
        if (&entry != &page.entries.front()) out += ',';
        // The keys in the order dump() sorts them.
        out += "{\"children\":";
        appendNumber(out, entry.children);
        out += ",\"created\":";
        appendString(out, entry.created);
        out += ",\"id\":";
        appendNumber(out, entry.id);
        out += ",\"palette\":";
        appendString(out, entry.palette);
        out += ",\"parent\":";
        entry.parent ? appendNumber(out, *entry.parent) : void(out += "null");
        out += ",\"title\":";
        appendString(out, entry.title);
        out += '}';
    }
    out += "],\"next\":";
    page.next ? appendNumber(out, *page.next) : void(out += "null");
    out += '}';
    return out;
}

std::string errorBody(const std::string& message) { return dumped(json{{"error", message}}); }
