#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// What zorvane-gallery was asked to do, read from its command line. A pure decision.
struct GalleryOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port, told on standard error.
    std::string database = "sqlite:gallery.db";
    std::string page;             // --page: the folder served at /; empty for none.
    int publishesPerMinute = 30;  // A client address's publishes.
    int connections = 256;        // Served at once; more are answered 503 and closed.
};

enum class GalleryInfo { help, version };

struct GalleryUsageError {
    std::string message;
};

// arguments excludes the program's name. Each option takes its value as the next argument or after "=".
std::variant<GalleryOptions, GalleryInfo, GalleryUsageError> parseGalleryArguments(
    const std::vector<std::string>& arguments);

// The text of --help.
std::string galleryUsageText();
