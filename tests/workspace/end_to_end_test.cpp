// Runs the built program with piped keys and checks what a user would see and find.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "core/random.h"
#include "temp_folder.h"
#include "test_trees.h"

namespace {
struct Transcript {
    std::string output;
    int status;
};

Transcript runZorvane(const TempFolder& folder, const std::string& keys) {
    { std::ofstream(folder.file("keys"), std::ios::binary) << keys; }
    // Without a display to open, the program uses no window and standard input is its keyboard.
    const std::string command = "cd '" + folder.path.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZORVANE_BINARY
                                "' < keys > transcript 2>&1";
    const int raw = std::system(command.c_str());
    return {folder.read("transcript"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}
}  // namespace

TEST(EndToEnd, TextSessionFromPipedKeys) {
    TempFolder folder;
    // Any key, select 4, display it (any key), write it, name a file, write again, quit.
    const Transcript run = runZorvane(folder, " 4d wofsaved\nwq");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.rfind("\nWelcome to Zorvane!\n", 0), 0u) << run.output;
    std::smatch seedLine;
    ASSERT_TRUE(std::regex_search(run.output, seedLine, std::regex("Random Seed=(\\d+)\n")));
    EXPECT_NE(run.output.find("Initializing seed trees...Done.\n\nText Menu\n"), std::string::npos);

    seedRandom(static_cast<std::uint32_t>(std::stoul(seedLine[1])));
    std::unique_ptr<Tree> trees[9];
    for (auto& tree : trees) {
        tree = std::make_unique<Tree>();
        grow(*tree);
    }
    EXPECT_NE(run.output.find("Tree #4:\n" + printed(trees[3]->root) + "\nPress any key.\n"), std::string::npos);
    const std::string file = "[Tree4]\r\n" + written(trees[3]->root) + ";\r\n";
    EXPECT_EQ(folder.read("OutPut.pt"), file);
    EXPECT_EQ(folder.read("saved.pt"), file);
    EXPECT_NE(run.output.find("You selected 'saved' as a filename.\n"), std::string::npos);
    const std::string farewell = "\nThanks for using Zorvn.  Look for other Quonta software products coming soon.\n";
    EXPECT_EQ(run.output.substr(run.output.size() - farewell.size()), farewell);
}

TEST(EndToEnd, EndOfInputAtEveryPromptQuitsThroughTheNormalShutdown) {
    const char* endings[] = {
        "",     // Press any key to continue.
        " ",    // The text menu.
        " o",   // The options menu.
        " op",  // The palette menu.
        " ou",  // The mutation-type menu.
        " of",  // The file-name prompt.
        " d",   // Press any key after D.
        " g",   // Graphics mode.
        " gp",  // A drawing.
        " ga",  // The automatic loop.
        " gw",  // After an export.
    };
    for (const char* keys : endings) {
        TempFolder folder;
        const Transcript run = runZorvane(folder, keys);
        EXPECT_EQ(run.status, 1) << "'" << keys << "'";
        EXPECT_NE(run.output.find("Thanks for using Zorvn."), std::string::npos) << "'" << keys << "'";
    }
}

TEST(EndToEnd, GraphicsExportWritesAValidTarga) {
    TempFolder folder;
    // Piped keys are all waiting at once, so a drawing would take the next key as an interruption;
    // the export reads no key.
    const Transcript run = runZorvane(folder, " gwq");
    EXPECT_EQ(run.status, 1);
    const std::string image = folder.read("OutPut.tga");
    ASSERT_EQ(image.size(), 921618u);
    EXPECT_EQ(image.substr(0, 3), std::string("\0\0\2", 3));
    EXPECT_TRUE(folder.exists("OutPut.pt"));
}

TEST(EndToEnd, HelpAndVersionAnswerAndEndWhileOtherArgumentsAreIgnored) {
    struct Case {
        const char* arguments;
        int status;
        const char* start;
    };
    const Case cases[] = {
        {"--help", 0, "Usage: zorvane [--help | --version] [--replay FILE] [--record FILE]\n"},
        {"-h", 0, "Usage: zorvane [--help | --version] [--replay FILE] [--record FILE]\n"},
        {"--version", 0, "zorvane " ZORVANE_VERSION "\n"},
        {"--colour blue --version", 0, "zorvane " ZORVANE_VERSION "\n"},
        {"--colour blue", 1, "\nWelcome to Zorvane!\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        { std::ofstream(folder.file("keys"), std::ios::binary) << " q"; }
        const std::string command = "cd '" + folder.path.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" ZORVANE_BINARY "' " +
                                    c.arguments + " < keys > transcript 2>&1";
        const int raw = std::system(command.c_str());
        const std::string output = folder.read("transcript");
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.arguments;
        EXPECT_EQ(output.rfind(c.start, 0), 0u) << c.arguments << ":\n" << output;
        // An answer ends the run: the program itself does not start after it.
        if (c.status == 0) {
            EXPECT_EQ(output.find("Welcome"), std::string::npos) << c.arguments;
        }
    }
}
