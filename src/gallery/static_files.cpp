/*
 * Turns a request path into a file path by checking its text alone, without looking at the disk,
 * and picks a Content-Type from the ending of a path.
 */
#include "gallery/static_files.h"

#include <array>
#include <utility>

std::optional<std::string> staticFilePath(const std::string& folder, std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    std::string relative(requestPath.substr(1));
    // The name is added before the segment checks, so "/a//" becomes "a//index.html" and is still
    // refused for its empty segment.
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= relative.size()) {
        // The last segment has no slash after it, so npos is cut to the length: "a/b" gives
        // segments at 0 and 2, then start is 4 and the loop ends.
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view segment = std::string_view(relative).substr(start, end - start);
        // Empty segments ("a//b") and hidden names, "." and ".." among them, are refused.
        if (segment.empty() || segment.front() == '.') return std::nullopt;
        start = end + 1;
    }
    return folder + "/" + relative;
}

std::string contentTypeOf(std::string_view path) {
    static const std::array<std::pair<std::string_view, std::string_view>, 10> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    // The comparison is case-sensitive: "a.PNG" gets the default type.
    for (const auto& [ending, type] : kTypes) {
        if (path.ends_with(ending)) return std::string(type);
    }
    return "application/octet-stream";
}
