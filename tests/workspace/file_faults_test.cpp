// W in both modes against file-system faults: nothing crashes, nothing is printed, no existing file
// but the .pt of the name in use changes, and the program goes on.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "workspace/picture_export.h"
#include "workspace_fixture.h"

namespace fs = std::filesystem;

namespace {
// Every file below the folder with its content.
std::map<std::string, std::string> snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder.path).string()] =
                folder.read(fs::relative(entry.path(), folder.path).string());
    }
    return files;
}
}  // namespace

TEST_F(WorkspaceTest, FileFaultsAreSilentAndChangeNoOtherFile) {
    const std::string longest(kMaxFileNameLength, 'n');
    // A folder no one may write to; root may write anywhere but in /proc.
    const std::string readOnly = getuid() == 0 ? "/proc/zorvane-test" : folder.file("locked") + "/x";
    if (getuid() != 0) {
        fs::create_directory(folder.file("locked"));
        fs::permissions(folder.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    fs::create_directory(folder.file("folder.pt"));
    fs::create_directory(folder.file("folder.tga"));
    fs::create_symlink("/dev/full", folder.file("full.pt"));
    fs::create_symlink("/dev/full", folder.file("full.tga"));
    std::ofstream(folder.file("kept.tga")) << "old picture";
    std::ofstream(folder.file("kept.pt")) << "old tree";

    struct Case {
        const char* label;
        std::string fileName;
        const char* mayChange;  // The only file that may be written, besides new ones.
    };
    const Case cases[] = {
        {"read-only folder", readOnly, ""}, {"missing folder", folder.file("no/such/folder/x"), ""},
        {"longest name", longest, ""},      {"name is a folder", "folder", ""},
        {"full disk", "full", "full.pt"},   {"existing image", "kept", "kept.pt"},
    };
    for (const Case& c : cases) {
        for (const bool graphics : {false, true}) {
            const auto before = snapshot(folder);
            workspace.fileName = c.fileName;
            workspace.imageCounter = 1;
            machine.console.recorded.clear();
            if (graphics) press("g");
            machine.console.recorded.clear();
            press("w");
            if (graphics) press("t");
            EXPECT_EQ(machine.console.recorded, "") << c.label;
            for (const auto& [name, content] : before) {
                if (name == c.mayChange || name == workspace.fileName + ".pt") continue;
                EXPECT_EQ(folder.read(name), content)
                    << c.label << (graphics ? " (graphics)" : " (text)") << ": " << name;
            }
            EXPECT_LE(workspace.fileName.size(), kMaxFileNameLength) << c.label;
            workspace.fileName = "OutPut";
        }
    }
    EXPECT_EQ(folder.read("kept.tga"), "old picture");
    EXPECT_TRUE(folder.exists("kep1.tga")) << "the taken image name moves on to a numbered one";
    EXPECT_EQ(folder.read(longest + ".pt").substr(0, 7), "[Tree1]");
    EXPECT_EQ(folder.read(longest + ".tga").size(), 921618u) << "the longest name still takes its extension";
}

TEST_F(WorkspaceTest, ATypedNameBeyondTheLimitIsCut) {
    machine.keys.type("f" + std::string(kMaxFileNameLength + 1, 'm') + "\n");
    press("ow");
    EXPECT_EQ(workspace.fileName, std::string(kMaxFileNameLength, 'm'));
    EXPECT_TRUE(folder.exists(workspace.fileName + ".pt"));
}

TEST_F(WorkspaceTest, TheSearchForAFreeNameIsBounded) {
    // Images from before at the plain name and at the first 10,000 numbered names: one W tries
    // them all, writes nothing (no tree file beside an old image) and changes no file; the next W
    // takes the first free name.
    std::string name = "OutPut";
    std::ofstream(folder.file(name + ".tga")) << "taken";
    for (std::int32_t counter = 1; counter <= 10000; ++counter) {
        name = numberedFileName(name, counter);
        std::ofstream(folder.file(name + ".tga")) << "taken";
    }
    const auto before = snapshot(folder);
    press("gw");
    EXPECT_EQ(workspace.fileName, name);
    EXPECT_EQ(workspace.imageCounter, 10001);
    EXPECT_EQ(snapshot(folder), before);
    press("w");
    const std::string next = numberedFileName(name, 10001);
    EXPECT_EQ(workspace.fileName, next);
    EXPECT_EQ(folder.read(next + ".tga").size(), 921618u);
    EXPECT_TRUE(folder.exists(next + ".pt"));
}
