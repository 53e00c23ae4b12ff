// W in both modes against file-system faults: nothing crashes, nothing is printed, no existing file
// but the .pt of the name in use changes, no part of a file is left, and the program goes on.

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "workspace/picture_export.h"
#include "workspace/tree_file.h"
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

namespace {

// The files in a folder of the test's, with their contents, and any other name (a temporary file).
std::map<std::string, std::string> filesIn(const TempFolder& folder, const std::string& sub) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path / sub)) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_regular_file() ? folder.read(sub + "/" + name) : "(not a file)";
    }
    return files;
}

void fillUp(const std::string& path) {
    std::ofstream filler(path, std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
}

}  // namespace

// W that fails half-way, on a full disk (a small tmpfs, so only where the test runs as root) or past
// the file-size limit: no part of a file and no temporary file is left, the earlier files stay
// whole, nothing is printed, and the status line says what was written and why the rest was not.
TEST_F(WorkspaceTest, AFailedWriteLeavesNoPartAndTheEarlierFilesWhole) {
    KeptStatusLine kept;
    workspace.platform.status = &kept;
    const auto statusMessage = [&] {
        const std::string line = statusText(kept.status(), 500);
        const std::size_t start = line.find("|  ") + 3;
        return line.substr(start, line.find("  |", start) - start);
    };
    const std::string full = "No space left on device";

    // A full disk: the text-mode W, then a graphics-mode W whose image name is taken.
    if (getuid() != 0) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string_view(ci) == "true") FAIL() << "CI must run this as root, to mount a tmpfs";
        GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one needs root";
    }
    fs::create_directory(folder.file("disk"));
    ASSERT_EQ(mount("tmpfs", folder.file("disk").c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{folder.file("disk")};
    std::ofstream(folder.file("disk/OutPut.tga")) << "old picture";
    std::ofstream(folder.file("disk/OutPut.pt")) << "old tree";
    fillUp(folder.file("disk/filler"));
    const auto before = filesIn(folder, "disk");
    workspace.fileName = "disk/OutPut";
    EXPECT_EQ(writeTreeFile(workspace), (FileResult{FileResult::Kind::failed, full}));
    press("gw");
    EXPECT_EQ(statusMessage(),
              "Could not write disk/OutPu1.tga: " + full + "; could not write disk/OutPu1.pt: " + full);
    EXPECT_EQ(filesIn(folder, "disk"), before);

    // Past the file-size limit: a limit that the tree file fits in, then one that nothing fits in.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    struct Case {
        rlim_t limitBytes;
        const char* message;
        bool treeWritten;  // Else OutPut.pt holds the old tree, whole.
    };
    const Case cases[] = {
        {64 * 1024, "Could not write limit/OutPut.tga: File too large; wrote limit/OutPut.pt", true},
        {8, "Could not write limit/OutPut.tga: File too large; could not write limit/OutPut.pt: File too large", false},
    };
    fs::create_directory(folder.file("limit"));
    for (const Case& c : cases) {
        std::ofstream(folder.file("limit/OutPut.pt")) << "old tree";
        workspace.fileName = "limit/OutPut";
        workspace.imageCounter = 1;
        rlimit limited = unlimited;
        limited.rlim_cur = c.limitBytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        machine.console.recorded.clear();
        press("w");
        setrlimit(RLIMIT_FSIZE, &unlimited);
        EXPECT_EQ(statusMessage(), c.message) << c.limitBytes;
        EXPECT_EQ(machine.console.recorded, "") << c.limitBytes;
        const auto after = filesIn(folder, "limit");
        EXPECT_EQ(after.size(), 1u) << c.limitBytes << ": only the tree file";
        const std::string tree = folder.read("limit/OutPut.pt");
        if (c.treeWritten) {
            EXPECT_EQ(tree.substr(0, 9), "[Tree1]\r\n") << c.limitBytes;
        } else {
            EXPECT_EQ(tree, "old tree") << c.limitBytes;
        }
    }
    std::signal(SIGXFSZ, SIG_DFL);
}
