#include "render/render_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

bool endsWithIgnoringCase(const std::string& name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(
        ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
        [](char wanted, char actual) { return std::tolower(static_cast<unsigned char>(actual)) == wanted; });
}

// A whole decimal number from low to high, or nothing.
bool readNumber(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool readSize(const std::string& text, std::int32_t& width, std::int32_t& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return readNumber(std::string_view(text).substr(0, x), 1, kMaxImageSide, width) &&
           readNumber(std::string_view(text).substr(x + 1), 1, kMaxImageSide, height);
}

bool readPalette(const std::string& text, PaletteChoice& palette) {
    const std::optional<Palette> named = paletteNamed(text);
    if (!named) return false;
    palette = *named;
    return true;
}

UsageError badValue(const std::string& option, const char* what) { return {option + " needs " + what}; }

std::variant<RenderOptions, InfoRequest, UsageError> checked(RenderOptions options, bool pngBuilt) {
    if (options.files.empty()) return UsageError{"no tree files given"};
    if (!options.output.empty() && !options.sheet.empty()) return UsageError{"-o and --sheet do not go together"};
    if (options.tape) {
        if (!options.output.empty() || !options.sheet.empty())
            return UsageError{"--tape writes no image: no -o or --sheet"};
        return options;
    }
    if (!options.output.empty() && options.files.size() > 1) {
        return UsageError{"-o names one output, but " + std::to_string(options.files.size()) + " files were given"};
    }
    if (std::int64_t{options.width} * options.scale > kMaxImageSide ||
        std::int64_t{options.height} * options.scale > kMaxImageSide) {
        return UsageError{"--size times --scale exceeds " + std::to_string(kMaxImageSide) + " pixels a side"};
    }
    const bool fromStandardInput =
        std::find(options.files.begin(), options.files.end(), kStandardStream) != options.files.end();
    if (fromStandardInput && options.output.empty() && options.sheet.empty()) {
        return UsageError{"standard input (-) gives no name for the output; name it with -o"};
    }
    const std::string& named = options.sheet.empty() ? options.output : options.sheet;
    ImageFormat format = ImageFormat::png;
    if (!named.empty() && named != kStandardStream && !formatOfName(named, format))
        return UsageError{named + ": the name must end in .png or .tga"};
    const bool pngWanted = named.empty() || format == ImageFormat::png;
    if (pngWanted && !pngBuilt) {
        return UsageError{"PNG output was not built in (libpng was missing); name a .tga output with -o or --sheet"};
    }
    return options;
}

}  // namespace

bool formatOfName(const std::string& name, ImageFormat& format) {
    if (endsWithIgnoringCase(name, ".png")) {
        format = ImageFormat::png;
    } else if (endsWithIgnoringCase(name, ".tga")) {
        format = ImageFormat::targa;
    } else {
        return false;
    }
    return true;
}

std::string defaultOutputName(const std::string& input) {
    const bool hasExtension = endsWithIgnoringCase(input, ".pt");
    return input.substr(0, hasExtension ? input.size() - 3 : input.size()) + ".png";
}

std::variant<RenderOptions, InfoRequest, UsageError> parseArguments(const std::vector<std::string>& arguments,
                                                                    bool pngBuilt) {
    RenderOptions options;
    bool optionsEnded = false;
    bool sizeGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") return InfoRequest::help;
        if (argument == "--version") return InfoRequest::version;
        if (argument == "--tape") {
            options.tape = true;
            continue;
        }

        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::string value;
        if (name != "--palette" && name != "--size" && name != "--scale" && name != "-o" && name != "--sheet" &&
            name != "--threads") {
            return UsageError{"unknown option " + name + " (see --help)"};
        }
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return UsageError{name + " needs a value"};
        }

        if (name == "--palette") {
            if (!readPalette(value, options.palette)) return badValue(name, "grey, bands or cube");
        } else if (name == "--size") {
            if (!readSize(value, options.width, options.height)) {
                return badValue(name, "WIDTHxHEIGHT, each from 1 to 65535");
            }
            sizeGiven = true;
        } else if (name == "--scale") {
            if (!readNumber(value, 1, kMaxImageSide, options.scale)) return badValue(name, "a whole number from 1 up");
        } else if (name == "--threads") {
            if (!readNumber(value, 1, kMaxThreads, options.threads)) return badValue(name, "a number from 1 to 1024");
        } else if (value.empty()) {
            return UsageError{name + " needs a file name"};
        } else if (name == "-o") {
            options.output = value;
        } else {
            options.sheet = value;
        }
    }
    if (!options.sheet.empty() && !sizeGiven) {
        options.width = kSheetCellWidth;
        options.height = kSheetCellHeight;
    }
    return checked(std::move(options), pngBuilt);
}

std::string usageText() {
    return "Usage: zorvane-render [OPTION]... FILE.pt...\n"
           "Renders tree files written by zorvane as pictures: a PNG or Targa image for each file,\n"
           "or one contact sheet of them all.\n"
           "\n"
           "  --palette grey|bands|cube  the program's palette of that name, as its status line\n"
           "                             names it: the grey ramp, four colour bands (its 4) or\n"
           "                             the colour cube (its R); default grey\n"
           "  --size WIDTHxHEIGHT        the area of the plane shown, in the program's pixels\n"
           "                             (default 640x480; 200x160, a grid cell, for a sheet)\n"
           "  --scale K                  enlarge every pixel K times (default 1)\n"
           "  -o OUT                     the output of the one file (default: FILE with .png);\n"
           "                             - writes the image (PNG) to standard output\n"
           "  --sheet OUT                one contact sheet of every file, named under each picture\n"
           "  --threads N                rows are computed on N threads (default: every core)\n"
           "  --tape                     print how each tree is compiled for the picture instead\n"
           "  --help                     show this text and exit\n"
           "  --version                  show the version and exit\n"
           "\n"
           "Options may come before or after the files; -- ends them. A FILE of - is\n"
           "standard input. A tree file may be the expression alone, as D shows it.\n"
           "The output's extension chooses its format: .png (8-bit indexed) or .tga (24-bit).\n"
           "Exit status: 0 done, 1 an output could not be written, 2 bad usage or a bad input file.\n";
}
