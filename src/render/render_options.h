#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "palette/palettes.h"

// What zorvane-render was asked to do, read from its command line. A pure decision, tested as a table.

// The program's palettes, named on the command line as on its status line.
using PaletteChoice = Palette;
enum class ImageFormat { png, targa };

inline constexpr std::int32_t kMaxImageSide = 65535;  // A Targa size field; PNG allows no less.
inline constexpr std::int32_t kMaxThreads = 1024;
// A file named so is standard input; an output named so (-o or --sheet) is standard output, as PNG.
inline constexpr const char* kStandardStream = "-";
// A sheet's pictures are grid cells of the program unless --size says otherwise.
inline constexpr std::int32_t kSheetCellWidth = 200;
inline constexpr std::int32_t kSheetCellHeight = 160;

struct RenderOptions {
    PaletteChoice palette = PaletteChoice::grey;
    std::int32_t width = 640;  // The area of the plane, in the program's pixels.
    std::int32_t height = 480;
    std::int32_t scale = 1;    // Each pixel becomes scale x scale pixels of the image.
    std::string output;        // -o: the one output; empty for the inputs' names with .png.
    std::string sheet;         // --sheet: one contact sheet of every input instead.
    std::int32_t threads = 0;  // 0: every core.
    bool tape = false;         // --tape: print the compiled tapes instead of writing images.
    std::vector<std::string> files;
};

enum class InfoRequest { help, version };

struct UsageError {
    std::string message;
};

// arguments excludes the program's name. Options may come before, between or after the files
// ("--" ends them, and "-" is a file); each takes its value as the next argument or after "=". pngBuilt says whether
// PNG output is available.
std::variant<RenderOptions, InfoRequest, UsageError> parseArguments(const std::vector<std::string>& arguments,
                                                                    bool pngBuilt);

// The format that an output name asks for by its extension (.png or .tga, in any case), if any.
bool formatOfName(const std::string& name, ImageFormat& format);

// The output of one input without -o: its name with ".pt" replaced (or followed) by ".png".
std::string defaultOutputName(const std::string& input);

// The text of --help.
std::string usageText();
