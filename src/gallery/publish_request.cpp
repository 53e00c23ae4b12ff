/*
 * Turns the raw bytes of a publish into a PublishRequest or the ClientError to answer with.
 * readPublishRequest works from the outside in: size, JSON, object, field names, then title, tree,
 * session, palette and parent, and returns at the first thing wrong. Errors of form give status
 * 400 through malformed, sizes over a bound give 413. utf8Characters decodes text strictly, one
 * sequence at a time, and supplies the title's length.
 */
#include "gallery/publish_request.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

ClientError malformed(const std::string& message) { return {400, message}; }

// How many bytes the sequence that starts with lead has, and its smallest value; 0 for a byte that
// cannot start one.
struct Lead {
    int length;
    char32_t value;
    char32_t minimum;
};

Lead readLead(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0};
    if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
}

bool hasControlCharacters(std::string_view text) {
    for (const char c : text) {
        // Through unsigned char, since a plain char may be signed, and the bytes of a multi-byte
        // character would then be negative and count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::optional<std::size_t> utf8Characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        Lead lead = readLead(static_cast<unsigned char>(text[i]));
        // A sequence cut off by the end of the text is refused here, so the loop below does not
        // read past it.
        if (lead.length == 0 || i + static_cast<std::size_t>(lead.length) > text.size()) return std::nullopt;
        for (int k = 1; k < lead.length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((byte & 0xC0) != 0x80) return std::nullopt;
            lead.value = lead.value << 6 | (byte & 0x3Fu);
        }
        // E2 82 AC starts as 2, becomes 0x82, then 0x20AC, above the minimum 0x800, and passes. C0
        // 80 comes to 0, under 0x80, an overlong form; ED A0 80 comes to 0xD800, a surrogate.
        if (lead.value < lead.minimum || lead.value > 0x10FFFF || (lead.value >= 0xD800 && lead.value <= 0xDFFF)) {
            return std::nullopt;
        }
        i += static_cast<std::size_t>(lead.length);
    }
    return characters;
}

std::variant<PublishRequest, ClientError> readPublishRequest(std::string_view body) {
    if (body.size() > kMaxBodyBytes) return ClientError{413, "the body is larger than 512 KB"};
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // turns into an answer.
    const json document = json::parse(body, nullptr, false);
    if (document.is_discarded()) return malformed("the body is not JSON");
    if (!document.is_object()) return malformed("the body is not a JSON object");
    for (const auto& [key, value] : document.items()) {
        if (key != "title" && key != "tree" && key != "session" && key != "palette" && key != "parent") {
            return malformed("unknown field \"" + key + "\"");
        }
    }

    PublishRequest request;
    if (!document.contains("title") || !document["title"].is_string()) return malformed("title must be a string");
    request.title = trimmed(document["title"].get<std::string>());
    // Counted after trimming, so a title of spaces alone comes to 0 and is refused below as empty.
    const std::optional<std::size_t> characters = utf8Characters(request.title);
    if (!characters || hasControlCharacters(request.title)) {
        return malformed("title must be text without control characters");
    }
    if (*characters == 0) return malformed("title must not be empty");
    if (*characters > kMaxTitleCharacters) return ClientError{413, "title is longer than 80 characters"};

    if (!document.contains("tree") || !document["tree"].is_string()) return malformed("tree must be a string");
    request.tree = document["tree"].get<std::string>();
    if (request.tree.size() > kMaxTreeBytes) return ClientError{413, "tree is larger than 64 KB"};

    if (document.contains("session") && !document["session"].is_null()) {
        if (!document["session"].is_string()) return malformed("session must be a string or null");
        request.session = document["session"].get<std::string>();
        if (request.session->size() > kMaxSessionBytes) return ClientError{413, "session is larger than 256 KB"};
    }

    if (!document.contains("palette") || !document["palette"].is_string()) {
        return malformed("palette must be grey, bands or cube");
    }
    const std::string paletteText = document["palette"].get<std::string>();
    const std::optional<Palette> palette = paletteText == "gray" ? std::nullopt : paletteNamed(paletteText);
    if (!palette) return malformed("palette must be grey, bands or cube");
    request.palette = *palette;

    if (document.contains("parent") && !document["parent"].is_null()) {
        const json& parent = document["parent"];
        // A number above the signed range is held as unsigned and turns negative in the
        // conversion, so it is refused along with 0 and the negatives.
        if (!parent.is_number_integer() || parent.get<std::int64_t>() < 1) {
            return malformed("parent must be an entry number or null");
        }
        request.parent = parent.get<std::int64_t>();
    }
    return request;
}
