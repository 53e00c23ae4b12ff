#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file under folder that a request path names, or std::nullopt when the path could leave the
// folder (a ".." segment, a backslash, a NUL, an encoded slash) or names a hidden file. "/" and a
// path ending in "/" name index.html. The path is already percent-decoded.
std::optional<std::string> staticFilePath(const std::string& folder, std::string_view requestPath);

// The Content-Type of a served file, by its extension.
std::string contentTypeOf(std::string_view path);
