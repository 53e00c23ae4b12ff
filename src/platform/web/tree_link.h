#pragma once

#include <optional>
#include <string>
#include <string_view>

// A tree file carried in a page address's fragment, so that a link shows the tree without any
// server seeing it: "tree=" and the file's bytes in URL-safe Base64 (RFC 4648's "-" and "_"
// alphabet, no padding).
namespace treeLink {

std::string fragmentOf(std::string_view treeFile);

// What a fragment (with or without its leading "#") holds.
struct Decoded {
    std::string treeFile;  // The bytes the link carries, when it is a tree link.
    std::string error;     // Else why it is not one.
};

// A link cut short decodes to the whole bytes that it still holds (a last lone character is left
// out), so that the tree file's own reader says where the tree stops making sense.
Decoded decode(std::string_view fragment);

}  // namespace treeLink
