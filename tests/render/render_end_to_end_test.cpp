// Runs the built renderer on tree files that the built program wrote, and on bad input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/var_values.h"
#include "deep_trees.h"
#include "png_decode.h"
#include "temp_folder.h"
#include "tree/parse.h"

namespace {

struct Outcome {
    int status;
    std::string errors;
};

int statusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

// The program with piped keys in folder; each script ends with W in graphics mode, then Q.
void exportWithZorvane(const TempFolder& folder, const std::string& keys) {
    { std::ofstream(folder.file("keys"), std::ios::binary) << keys; }
    const std::string command = "cd '" + folder.path.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZORVANE_BINARY
                                "' < keys > transcript 2>&1";
    ASSERT_EQ(statusOf(std::system(command.c_str())), 1);
}

Outcome render(const TempFolder& folder, const std::string& arguments) {
    const std::string command =
        "cd '" + folder.path.string() + "' && '" ZORVANE_RENDER_BINARY "' " + arguments + " 2> errors";
    const int raw = std::system(command.c_str());
    Outcome outcome{statusOf(raw), folder.read("errors")};
    std::filesystem::remove(folder.file("errors"));
    return outcome;
}

// The names in folder other than the program's own leftovers.
std::set<std::string> filesIn(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        const std::string name = entry.path().filename().string();
        if (name != "keys" && name != "transcript") names.insert(name);
    }
    return names;
}

void writeFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder.file(name), std::ios::binary) << bytes;
}

}  // namespace

// A fresh tree, one grown after eight new sets, and a mutant bred from it: the grey Targa that the
// renderer makes is byte for byte the program's own export, and its PNG holds the same indices.
TEST(RenderEndToEnd, GreyTargaIsTheProgramsOwnExport) {
    for (const char* keys : {" gwq", " nnnnnnn6gwq", " nnnnnnn6ougm3mm8gwq"}) {
        TempFolder folder;
        exportWithZorvane(folder, keys);
        const std::string exported = folder.read("OutPut.tga");
        ASSERT_EQ(exported.size(), 921618u) << keys;

        const Outcome targa = render(folder, "-o again.tga OutPut.pt");
        EXPECT_EQ(targa.status, 0) << keys << ": " << targa.errors;
        EXPECT_EQ(targa.errors, "") << keys;
        EXPECT_TRUE(folder.read("again.tga") == exported) << keys << ": the Targa bytes differ";

        const Outcome png = render(folder, "OutPut.pt");
        EXPECT_EQ(png.status, 0) << keys << ": " << png.errors;
        const DecodedPng decoded = decodePng(folder.read("OutPut.png"));
        ASSERT_EQ(decoded.width, 640u) << keys;
        ASSERT_EQ(decoded.height, 480u) << keys;
        for (std::size_t y = 0; y < 480; ++y) {
            for (std::size_t x = 0; x < 640; ++x) {
                ASSERT_EQ(decoded.rows[y][x], static_cast<std::uint8_t>(exported[18 + 3 * (y * 640 + x)]))
                    << keys << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(filesIn(folder), (std::set<std::string>{"OutPut.pt", "OutPut.tga", "again.tga", "OutPut.png"}));
    }
}

TEST(RenderEndToEnd, SizesScalesAndSheets) {
    TempFolder folder;
    writeFile(folder, "a.pt", "[Tree1]\r\n((var[0]^var[1]));\r\n");
    writeFile(folder, "b.pt", "[Tree2]\n(abs((var[0]*var[1])));\n");
    struct Case {
        const char* arguments;
        const char* output;
        png_uint_32 width, height;
    };
    const Case cases[] = {
        {"--palette cube --size 3840x2160 a.pt", "a.png", 3840, 2160},
        {"--size 7x5 --scale 3 -o scaled.png a.pt", "scaled.png", 21, 15},
        {"--palette bands --sheet sheet.png a.pt b.pt a.pt", "sheet.png", 424, 376},
        {"--size 64x48 --sheet small.png a.pt b.pt", "small.png", 152, 80},
        {"--size 64x48 --scale 2 --sheet large.png a.pt b.pt", "large.png", 304, 160},
    };
    for (const Case& c : cases) {
        const Outcome outcome = render(folder, c.arguments);
        EXPECT_EQ(outcome.status, 0) << c.arguments << ": " << outcome.errors;
        const DecodedPng decoded = decodePng(folder.read(c.output));
        EXPECT_EQ(decoded.width, c.width) << c.arguments;
        EXPECT_EQ(decoded.height, c.height) << c.arguments;
    }
    // A scaled sheet is the sheet enlarged, its names included.
    const DecodedPng small = decodePng(folder.read("small.png"));
    const DecodedPng large = decodePng(folder.read("large.png"));
    ASSERT_EQ(large.rows.size(), 160u);
    for (std::size_t y = 0; y < 160; ++y) {
        for (std::size_t x = 0; x < 304; ++x) ASSERT_EQ(large.rows[y][x], small.rows[y / 2][x / 2]) << x << "," << y;
    }
    // The same pixels on any number of threads; the same file on any number above one (on one, the
    // image data may be deflated whole, by another deflater).
    const DecodedPng picture = decodePng(folder.read("a.png"));
    std::string banded;
    for (const char* threads : {"1", "3", "16"}) {
        const std::string output = std::string("threads-") + threads + ".png";
        const Outcome outcome = render(
            folder, std::string("--threads ") + threads + " --palette cube --size 3840x2160 -o " + output + " a.pt");
        EXPECT_EQ(outcome.status, 0) << threads << ": " << outcome.errors;
        EXPECT_TRUE(decodePng(folder.read(output)).rows == picture.rows)
            << "the pixels differ on " << threads << " threads";
        if (std::string(threads) == "1") continue;
        if (banded.empty()) banded = folder.read(output);
        EXPECT_TRUE(folder.read(output) == banded) << "the file differs on " << threads << " threads";
    }
    // The scaled picture: X from -3 to 3 and Y from -2 to 2, each pixel three times.
    const DecodedPng scaled = decodePng(folder.read("scaled.png"));
    ASSERT_EQ(scaled.rows.size(), 15u);
    for (std::size_t y = 0; y < 15; ++y) {
        for (std::size_t x = 0; x < 21; ++x) {
            const int value = (static_cast<int>(x / 3) - 3) ^ (static_cast<int>(y / 3) - 2);
            ASSERT_EQ(scaled.rows[y][x], static_cast<std::uint8_t>(value & 255)) << x << "," << y;
        }
    }
}

TEST(RenderEndToEnd, BadInputIsReportedAndWritesNothing) {
    struct Case {
        const char* label;
        const char* arguments;
        int status;
        const char* errors;
        std::set<std::string> written;  // Outputs that must exist afterwards; nothing else may.
    };
    const Case cases[] = {
        {"a malformed tree", "OutPut.pt", 2, "zorvane-render: OutPut.pt:2:17: expected ')' or an operator\n", {}},
        {"a missing file", "missing.pt", 2, "zorvane-render: missing.pt: cannot read: No such file or directory\n", {}},
        {"a folder", "folder.pt", 2, "zorvane-render: folder.pt: cannot read: Is a directory\n", {}},
        {"a good file and a bad one",
         "good.pt OutPut.pt",
         2,
         "zorvane-render: OutPut.pt:2:17: expected ')' or an operator\n",
         {"good.png"}},
        {"a sheet with a bad file",
         "--sheet sheet.png good.pt OutPut.pt",
         2,
         "zorvane-render: OutPut.pt:2:17: expected ')' or an operator\n",
         {}},
        {"an empty file", "empty.pt", 2, "zorvane-render: empty.pt: empty file\n", {}},
        {"a file of blanks", "blanks.pt", 2, "zorvane-render: blanks.pt: empty file\n", {}},
        {"an image for a tree file", "image.tga", 2, "zorvane-render: image.tga: not a tree file (binary)\n", {}},
        {"an empty standard input", "-o out.png - < empty.pt", 2, "zorvane-render: -: empty file\n", {}},
        {"options after the files", "good.pt --size 64x48 -o small.png", 0, "", {"small.png"}},
        {"bad usage",
         "--size 0x0 good.pt",
         2,
         "zorvane-render: --size needs WIDTHxHEIGHT, each from 1 to 65535\n"
         "Try 'zorvane-render --help' for more information.\n",
         {}},
        {"an output folder that does not exist",
         "-o nowhere/good.png good.pt",
         1,
         "zorvane-render: nowhere/good.png: cannot create: No such file or directory\n",
         {}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeFile(folder, "OutPut.pt", "[Tree5]\r\n((var[0]*var[1])var[0]));\r\n");
        writeFile(folder, "good.pt", "[Tree5]\r\n((var[0]*var[1]));\r\n");
        std::filesystem::create_directory(folder.path / "folder.pt");
        writeFile(folder, "empty.pt", "");
        writeFile(folder, "blanks.pt", " \r\n\t\n");
        writeFile(folder, "image.tga", std::string("\0\0\2\0\0\0\0\0", 8) + "((var[0]*var[1]));");
        const Outcome outcome = render(folder, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.label;
        EXPECT_EQ(outcome.errors, c.errors) << c.label;
        std::set<std::string> expected = c.written;
        expected.insert({"OutPut.pt", "good.pt", "folder.pt", "empty.pt", "blanks.pt", "image.tga"});
        EXPECT_EQ(filesIn(folder), expected) << c.label << ": no other file, not even a temporary one";
    }
}

// Ended by any signal that ends a program half-way, a crash or an abort among them, a render leaves
// neither its output nor its temporary file.
TEST(RenderEndToEnd, AnInterruptedRenderLeavesNoFile) {
    TempFolder folder;
    std::string expression = "var[0]";
    for (int k = 1; k <= 1000; ++k)
        expression = "((" + expression + "*var[1])^(var[0]+" + std::to_string(k % 256) + "))";
    writeFile(folder, "slow.pt", "[Tree1]\r\n(" + expression + ");\r\n");
    for (const char* signal : {"INT", "TERM", "HUP", "QUIT", "PIPE", "USR1", "USR2", "ALRM", "VTALRM", "ABRT", "SEGV",
                               "BUS", "FPE", "ILL"}) {
        // Half a second into a render that takes one thread a minute; a crash leaves no core file either.
        const std::string command = "cd '" + folder.path.string() + "' && ulimit -c 0 && timeout -s " + signal +
                                    " 0.5 '" ZORVANE_RENDER_BINARY "' --threads 1 --size 8192x8192 slow.pt";
        EXPECT_EQ(statusOf(std::system(command.c_str())), 124) << signal << ": timeout ended it";
        EXPECT_EQ(filesIn(folder), (std::set<std::string>{"slow.pt"})) << signal;
    }
}

// Past the file-size limit the write fails like any other (the signal is ignored): status 1, a
// message, and no file at all.
TEST(RenderEndToEnd, AFileSizeLimitIsAWriteError) {
    TempFolder folder;
    writeFile(folder, "a.pt", "[Tree1]\r\n((var[0]^var[1]));\r\n");
    const Outcome outcome =
        render(folder, "-o big.tga a.pt; ulimit -f 64; '" ZORVANE_RENDER_BINARY "' -o limited.tga a.pt");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "zorvane-render: limited.tga: cannot write: File too large\n");
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"a.pt", "big.tga"}));
}

// Every name that fits in the folder can be the output: the temporary file's name is made to fit too.
TEST(RenderEndToEnd, TheLongestOutputNamesAreWritten) {
    TempFolder folder;
    writeFile(folder, "a.pt", "[Tree1]\r\n((var[0]^var[1]));\r\n");
    std::set<std::string> expected{"a.pt"};
    for (std::size_t length = 249; length <= 255; ++length) {
        const std::string name = std::string(length - 4, 'n') + ".tga";
        const Outcome outcome = render(folder, "--size 8x8 -o " + name + " a.pt");
        EXPECT_EQ(outcome.status, 0) << length << ": " << outcome.errors;
        expected.insert(name);
    }
    EXPECT_EQ(filesIn(folder), expected);
}

// Trees as people write or copy them, read from a file or from standard input, with the image in a
// file or on standard output: each accepted form gives the picture of its file form, each refused
// one says where and why.
TEST(RenderEndToEnd, TheFormsPeopleWrite) {
    struct Case {
        const char* label;
        std::string text;       // Written to in.pt.
        const char* arguments;  // The image, when there is one, goes to out.png.
        int status;
        std::string errors;
    };
    const std::string canonical = "[Tree1]\r\n(((-(var[1]/--(98--var[1]))/-214)*--(var[0]--(213+210))));\r\n";
    const std::string console = "(((-(Y/--(98--Y))/-214)*--(X--(213+210))))";
    const Case cases[] = {
        {"the file form", canonical, "-o out.png in.pt", 0, ""},
        {"the console form of D", console + "\n", "-o out.png in.pt", 0, ""},
        {"the console form without its line end", console, "-o out.png in.pt", 0, ""},
        {"the console form with CR LF and a semicolon", console + ";\r\n", "-o out.png in.pt", 0, ""},
        {"blanks between the tokens", "[Tree1]\n ( ( ( - ( Y / - - ( 98 - -Y ) ) / -214 )\t*--(X--(213 + 210))));",
         "-o out.png in.pt", 0, ""},
        {"from standard input", console, "-o out.png - < in.pt", 0, ""},
        {"to standard output", canonical, "-o - in.pt > out.png", 0, ""},
        {"through a pipe both ways", console, "-o - - < in.pt > out.png", 0, ""},
        {"a binary operation without parentheses", "X*Y\n", "-o out.png in.pt", 2,
         "zorvane-render: in.pt:1:2: a binary operation needs parentheses around it, as in (X*Y)\n"},
        {"two operators in one pair", "(X*Y+1)", "-o out.png - < in.pt", 2,
         "zorvane-render: -:1:5: a binary operation needs parentheses around it, as in (X*Y)\n"},
        {"a small letter", "(x*y)", "-o out.png in.pt", 2,
         "zorvane-render: in.pt:1:2: expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('\n"},
        {"standard input without -o", console, "- < in.pt", 2,
         "zorvane-render: standard input (-) gives no name for the output; name it with -o\n"
         "Try 'zorvane-render --help' for more information.\n"},
        {"an endless file", "", "-o out.png /dev/zero", 2,
         "zorvane-render: /dev/zero: cannot read: longer than 268435456 bytes, the most that is read\n"},
    };
    TempFolder reference;
    writeFile(reference, "in.pt", canonical);
    ASSERT_EQ(render(reference, "-o out.png in.pt").status, 0);
    const DecodedPng expected = decodePng(reference.read("out.png"));
    for (const Case& c : cases) {
        TempFolder folder;
        writeFile(folder, "in.pt", c.text);
        const Outcome outcome = render(folder, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.label;
        EXPECT_EQ(outcome.errors, c.errors) << c.label;
        if (c.status == 0) {
            EXPECT_TRUE(decodePng(folder.read("out.png")).rows == expected.rows) << c.label;
            EXPECT_EQ(filesIn(folder), (std::set<std::string>{"in.pt", "out.png"})) << c.label;
        } else {
            EXPECT_EQ(filesIn(folder), (std::set<std::string>{"in.pt"})) << c.label;
        }
    }
}

// Trees nested as deep as the reader allows, rendered on every core with the default stacks: the
// pixels are the values that evaluate gives.
TEST(RenderEndToEnd, TreesAtTheReadersBound) {
    constexpr std::size_t kWidth = 8, kHeight = 6;
    for (const DeepShape& shape : kDeepShapes) {
        TempFolder folder;
        const std::string text = deepTreeFile(shape, kMaxParseDepth);
        writeFile(folder, "deep.pt", text);
        const Outcome outcome = render(folder, "--size 8x6 deep.pt");
        ASSERT_EQ(outcome.status, 0) << shape.name << ": " << outcome.errors;
        const DecodedPng picture = decodePng(folder.read("deep.png"));
        ASSERT_EQ(picture.rows.size(), kHeight) << shape.name;
        auto parsed = parseTreeFile(text);
        const Tree& tree = *std::get<ParsedTree>(parsed).tree;
        for (std::size_t y = 0; y < kHeight; ++y) {
            for (std::size_t x = 0; x < kWidth; ++x) {
                varValues[0] = static_cast<std::int32_t>(x) - static_cast<std::int32_t>(kWidth / 2);
                varValues[1] = static_cast<std::int32_t>(y) - static_cast<std::int32_t>(kHeight / 2);
                ASSERT_EQ(picture.rows[y][x], static_cast<std::uint8_t>(tree.root->evaluate() & 255))
                    << shape.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(RenderEndToEnd, TapesInsteadOfPictures) {
    TempFolder folder;
    writeFile(folder, "t.pt", "[Tree1]\r\n(((var[0]*(var[1]/3))^abs((var[0]+7))));\r\n");
    const Outcome outcome = render(folder, "--tape t.pt > tape");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    const std::string tape = folder.read("tape");
    EXPECT_EQ(tape.rfind("t.pt:\n", 0), 0u) << tape;
    EXPECT_NE(tape.find("pixel tape:\n"), std::string::npos) << tape;
    EXPECT_NE(tape.find("divide y, 3"), std::string::npos) << tape;
    EXPECT_EQ(filesIn(folder), (std::set<std::string>{"t.pt", "tape"}));
}

TEST(RenderEndToEnd, HelpAndVersion) {
    TempFolder folder;
    const std::string command =
        "'" ZORVANE_RENDER_BINARY "' --help > help && '" ZORVANE_RENDER_BINARY "' --version > version";
    ASSERT_EQ(statusOf(std::system(("cd '" + folder.path.string() + "' && " + command).c_str())), 0);
    EXPECT_EQ(folder.read("help").rfind("Usage: zorvane-render [OPTION]... FILE.pt...\n", 0), 0u);
    EXPECT_EQ(folder.read("version").rfind("zorvane-render ", 0), 0u);
}
