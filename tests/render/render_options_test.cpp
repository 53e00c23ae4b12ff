#include "render/render_options.h"

#include <gtest/gtest.h>

namespace {
std::variant<RenderOptions, InfoRequest, UsageError> parse(std::vector<std::string> arguments, bool png = true) {
    return parseArguments(arguments, png);
}
}  // namespace

TEST(RenderOptions, ReadsEveryOptionInBothSpellings) {
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        PaletteChoice palette;
        std::int32_t width, height, scale, threads;
        std::string output, sheet;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"defaults", {"a.pt"}, PaletteChoice::grey, 640, 480, 1, 0, "", "", {"a.pt"}},
        {"separate values",
         {"--palette", "cube", "--size", "3840x2160", "--scale", "2", "--threads", "3", "-o", "b.tga", "a.pt"},
         PaletteChoice::cube,
         3840,
         2160,
         2,
         3,
         "b.tga",
         "",
         {"a.pt"}},
        {"values after =",
         {"--palette=bands", "--size=16384x16384", "a.pt"},
         PaletteChoice::bands,
         16384,
         16384,
         1,
         0,
         "",
         "",
         {"a.pt"}},
        {"the last one counts",
         {"--palette", "cube", "--palette", "grey", "a.pt"},
         PaletteChoice::grey,
         640,
         480,
         1,
         0,
         "",
         "",
         {"a.pt"}},
        {"a sheet shows grid cells",
         {"--sheet", "s.png", "a.pt", "b.pt"},
         PaletteChoice::grey,
         200,
         160,
         1,
         0,
         "",
         "s.png",
         {"a.pt", "b.pt"}},
        {"a sheet of a given size",
         {"--size", "64x48", "--sheet", "s.PNG", "a.pt"},
         PaletteChoice::grey,
         64,
         48,
         1,
         0,
         "",
         "s.PNG",
         {"a.pt"}},
        {"files after --", {"--", "--size", "-o"}, PaletteChoice::grey, 640, 480, 1, 0, "", "", {"--size", "-o"}},
        {"options between and after the files",
         {"a.pt", "--size", "64x48", "b.pt", "--palette=cube", "--sheet", "s.png"},
         PaletteChoice::cube,
         64,
         48,
         1,
         0,
         "",
         "s.png",
         {"a.pt", "b.pt"}},
        {"-- after a file",
         {"a.pt", "--", "-o", "--size"},
         PaletteChoice::grey,
         640,
         480,
         1,
         0,
         "",
         "",
         {"a.pt", "-o", "--size"}},
        {"standard input before an option",
         {"-", "-o", "x.png"},
         PaletteChoice::grey,
         640,
         480,
         1,
         0,
         "x.png",
         "",
         {"-"}},
        {"odd sizes",
         {"--size", "1x1", "--scale", "65535", "a.pt"},
         PaletteChoice::grey,
         1,
         1,
         65535,
         0,
         "",
         "",
         {"a.pt"}},
        {"standard input and output", {"-o", "-", "-"}, PaletteChoice::grey, 640, 480, 1, 0, "-", "", {"-"}},
        {"a sheet on standard output",
         {"--sheet", "-", "a.pt", "-"},
         PaletteChoice::grey,
         200,
         160,
         1,
         0,
         "",
         "-",
         {"a.pt", "-"}},
    };
    for (const Case& c : cases) {
        const auto result = parse(c.arguments);
        const auto* options = std::get_if<RenderOptions>(&result);
        ASSERT_NE(options, nullptr) << c.label;
        EXPECT_EQ(options->palette, c.palette) << c.label;
        EXPECT_EQ(options->width, c.width) << c.label;
        EXPECT_EQ(options->height, c.height) << c.label;
        EXPECT_EQ(options->scale, c.scale) << c.label;
        EXPECT_EQ(options->threads, c.threads) << c.label;
        EXPECT_EQ(options->output, c.output) << c.label;
        EXPECT_EQ(options->sheet, c.sheet) << c.label;
        EXPECT_EQ(options->files, c.files) << c.label;
    }
}

TEST(RenderOptions, RefusesBadUsageWithAReason) {
    struct Case {
        std::vector<std::string> arguments;
        bool pngBuilt;
        const char* message;
    };
    const Case cases[] = {
        {{}, true, "no tree files given"},
        {{"--palette", "red", "a.pt"}, true, "--palette needs grey, bands or cube"},
        {{"--size", "640", "a.pt"}, true, "--size needs WIDTHxHEIGHT, each from 1 to 65535"},
        {{"--size", "0x480", "a.pt"}, true, "--size needs WIDTHxHEIGHT, each from 1 to 65535"},
        {{"--size", "65536x480", "a.pt"}, true, "--size needs WIDTHxHEIGHT, each from 1 to 65535"},
        {{"--size", "64x48x2", "a.pt"}, true, "--size needs WIDTHxHEIGHT, each from 1 to 65535"},
        {{"--size", "40000x10", "--scale", "2", "a.pt"}, true, "--size times --scale exceeds 65535 pixels a side"},
        {{"--scale", "0", "a.pt"}, true, "--scale needs a whole number from 1 up"},
        {{"--threads", "two", "a.pt"}, true, "--threads needs a number from 1 to 1024"},
        {{"--threads"}, true, "--threads needs a value"},
        {{"-o", "", "a.pt"}, true, "-o needs a file name"},
        {{"--frobnicate", "a.pt"}, true, "unknown option --frobnicate (see --help)"},
        {{"a.pt", "--size", "0x0"}, true, "--size needs WIDTHxHEIGHT, each from 1 to 65535"},
        {{"a.pt", "-o"}, true, "-o needs a value"},
        {{"-o", "x.png", "a.pt", "b.pt"}, true, "-o names one output, but 2 files were given"},
        {{"-o", "x.png", "--sheet", "s.png", "a.pt"}, true, "-o and --sheet do not go together"},
        {{"--tape", "--sheet", "s.png", "a.pt"}, true, "--tape writes no image: no -o or --sheet"},
        {{"-o", "x.jpg", "a.pt"}, true, "x.jpg: the name must end in .png or .tga"},
        {{"--sheet", "sheet", "a.pt"}, true, "sheet: the name must end in .png or .tga"},
        {{"a.pt"}, false, "PNG output was not built in (libpng was missing); name a .tga output with -o or --sheet"},
        {{"-o", "x.png", "a.pt"},
         false,
         "PNG output was not built in (libpng was missing); name a .tga output with -o or --sheet"},
        {{"-o", "-", "a.pt"},
         false,
         "PNG output was not built in (libpng was missing); name a .tga output with -o or --sheet"},
        {{"a.pt", "-"}, true, "standard input (-) gives no name for the output; name it with -o"},
    };
    for (const Case& c : cases) {
        const auto result = parse(c.arguments, c.pngBuilt);
        const auto* error = std::get_if<UsageError>(&result);
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_EQ(error->message, c.message);
    }
    const auto targaWithoutPng = parse({"-o", "x.TGA", "a.pt"}, false);
    EXPECT_TRUE(std::holds_alternative<RenderOptions>(targaWithoutPng));
    const auto tapeWithoutPng = parse({"--tape", "a.pt"}, false);
    ASSERT_TRUE(std::holds_alternative<RenderOptions>(tapeWithoutPng));
    EXPECT_TRUE(std::get<RenderOptions>(tapeWithoutPng).tape);
}

TEST(RenderOptions, HelpVersionAndOutputNames) {
    EXPECT_EQ(std::get<InfoRequest>(parse({"--help"})), InfoRequest::help);
    EXPECT_EQ(std::get<InfoRequest>(parse({"--size", "2x2", "--version", "a.pt"})), InfoRequest::version);
    const std::pair<const char*, const char*> names[] = {
        {"OutPut.pt", "OutPut.png"}, {"dir.pt/tree.PT", "dir.pt/tree.png"}, {"notes", "notes.png"}, {".pt", ".png"}};
    for (const auto& [input, output] : names) EXPECT_EQ(defaultOutputName(input), output) << input;
}

// The renderer takes each palette by the name that the program's status line gives it, and its
// help names them all.
TEST(RenderOptions, PalettesGoByTheProgramsNames) {
    for (const Palette palette : {Palette::bands, Palette::grey, Palette::cube}) {
        const std::string name(paletteName(palette));
        const auto result = parse({"--palette", name, "a.pt"});
        ASSERT_TRUE(std::holds_alternative<RenderOptions>(result)) << name;
        EXPECT_EQ(std::get<RenderOptions>(result).palette, palette) << name;
        EXPECT_NE(usageText().find(name), std::string::npos) << name;
    }
}
