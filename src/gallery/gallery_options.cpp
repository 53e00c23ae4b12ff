/*
 * Turns the command line into options, a request for help or the version, or a usage error.
 * Arguments are read from left to right and the first one that settles the outcome ends the
 * reading, so an unknown option before --help is reported and one after it is never seen. Values
 * are checked as they are met, an option given twice keeps its last value, and one left out keeps
 * its default.
 */
#include "gallery/gallery_options.h"

#include <charconv>

namespace {

// The whole text must be the number: from_chars stops at the "x" of "80x", and the comparison with
// the end refuses it. A number out of range has already been written to value when false is
// returned, so callers must drop it.
bool readNumber(const std::string& text, int low, int high, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// HOST:PORT, where an IPv6 host is written in brackets: [::1]:8080.
bool readListen(const std::string& text, GalleryOptions& options) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.front() == '[') {
        // Fewer than three characters, as in "[]", leave no address between the brackets.
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        // Without brackets, the last colon of "::1:8080" could belong to the address as well as to
        // the port.
        return false;
    }
    // Read into a local first, so options changes only when host and port are both good.
    int port = 0;
    if (!readNumber(text.substr(colon + 1), 0, 65535, port)) return false;
    options.host = host;
    options.port = port;
    return true;
}

}  // namespace

std::variant<GalleryOptions, GalleryInfo, GalleryUsageError> parseGalleryArguments(
    const std::vector<std::string>& arguments) {
    GalleryOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") return GalleryInfo::help;
        if (argument == "--version") return GalleryInfo::version;
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name != "--listen" && name != "--database" && name != "--page" && name != "--publishes-per-minute" &&
            name != "--connections") {
            return GalleryUsageError{"unknown option " + argument};
        }
        std::string value;
        if (equals != std::string::npos) {
            // Only the first "=" separates, so a database URL may contain more of them.
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like: "--page --version" names a folder
            // called --version.
            value = arguments[++i];
        } else {
            return GalleryUsageError{name + " needs a value"};
        }
        if (name == "--listen") {
            if (!readListen(value, options)) return GalleryUsageError{"--listen takes HOST:PORT, not " + value};
        } else if (name == "--database") {
            if (!value.starts_with("sqlite:") && !value.starts_with("postgresql://") &&
                !value.starts_with("postgres://")) {
                return GalleryUsageError{"--database takes sqlite:PATH or postgresql://..., not " + value};
            }
            options.database = value;
        } else if (name == "--page") {
            if (value.empty()) return GalleryUsageError{"--page needs a folder"};
            options.page = value;
        } else if (name == "--publishes-per-minute") {
            if (!readNumber(value, 1, 1000000, options.publishesPerMinute)) {
                return GalleryUsageError{"--publishes-per-minute takes a number from 1 to 1000000"};
            }
        } else if (!readNumber(value, 1, 100000, options.connections)) {
            return GalleryUsageError{"--connections takes a number from 1 to 100000"};
        }
    }
    return options;
}

// The defaults in parentheses are written by hand and must follow those of GalleryOptions.
std::string galleryUsageText() {
    return "Usage: zorvane-gallery [OPTION]...\n"
           "Serves a gallery of published pictures with their trees, sessions and lineage.\n"
           "\n"
           "  --listen HOST:PORT           where to listen (127.0.0.1:8080; port 0 takes a free one)\n"
           "  --database URL               sqlite:PATH (sqlite:gallery.db) or postgresql://...\n"
           "  --page DIR                   serve the built page (make web) from DIR at /\n"
           "  --publishes-per-minute N     publishes allowed to one client address a minute (30)\n"
           "  --connections N              connections served at once (256); more are refused\n"
           "  --help                       show this help and exit\n"
           "  --version                    show the version and exit\n";
}
