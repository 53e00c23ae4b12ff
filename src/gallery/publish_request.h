#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "gallery/client_error.h"
#include "gallery/entry.h"
#include "picture/palette.h"

inline constexpr std::size_t kMaxTitleCharacters = 80;
inline constexpr std::size_t kMaxTreeBytes = 64 * 1024;
inline constexpr std::size_t kMaxSessionBytes = 256 * 1024;
inline constexpr std::size_t kMaxBodyBytes = 512 * 1024;

// A publish's body once its form is checked: the fields are there, of their types and within their
// bounds. Whether the tree reads and the session replays is checked after.
struct PublishRequest {
    std::string title;
    std::string tree;
    std::optional<std::string> session;
    Palette palette = Palette::grey;
    std::optional<EntryId> parent;
};

// Reads {"title", "tree", "session", "palette", "parent"}: title text of 1 to 80 characters (valid
// UTF-8 without control characters, surrounding spaces trimmed), tree a string of at most 64 KB,
// session a string of at most 256 KB or null or absent, palette grey, bands or cube, parent a
// positive entry number or null or absent. Other fields are refused, so a misspelt one is noticed.
std::variant<PublishRequest, ClientError> readPublishRequest(std::string_view body);

// The number of characters in text when it is valid UTF-8 (no overlong forms or surrogates);
// std::nullopt when it is not.
std::optional<std::size_t> utf8Characters(std::string_view text);
