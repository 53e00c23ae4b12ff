#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "temp_folder.h"

namespace {

using Kind = FileResult::Kind;

// The names in the folder, so that a test sees any temporary file left behind.
std::set<std::string> namesIn(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        names.insert(entry.path().filename().string());
    return names;
}

FileResult writeFile(FileSystem& files, const std::string& name, std::string_view bytes, FileKind kind, Placement how) {
    auto file = files.create(name, kind);
    file->write(bytes);
    file->flush();
    return file->place(name, how);
}

}  // namespace

TEST(PosixFiles, TextStreamsWriteCrLfAndReplaceOldFiles) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    EXPECT_EQ(writeFile(files, "a.txt", "a long first version\n", FileKind::text, Placement::replace).kind,
              Kind::written);
    {
        auto file = files.create("a.txt", FileKind::text);
        file->write("one\ntwo");
        file->endLine();
        EXPECT_EQ(folder.read("a.txt"), "a long first version\r\n") << "nothing shows before the file is placed";
        EXPECT_EQ(file->place("a.txt", Placement::replace), (FileResult{Kind::written, {}}));
    }
    EXPECT_EQ(folder.read("a.txt"), "one\r\ntwo\r\n");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"a.txt"})) << "no temporary file is left";
    struct stat info {};
    ASSERT_EQ(stat(folder.file("a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777 & ~0022u, 0644u & ~0022u);
}

TEST(PosixFiles, AClaimTakesOnlyNewNamesAndTheFileWaitsForAnother) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    EXPECT_EQ(writeFile(files, "b.bin", std::string("\n\0\xff", 3), FileKind::binary, Placement::claim).kind,
              Kind::written);
    auto again = files.create("b.bin", FileKind::binary);
    ASSERT_TRUE(again->isOpen());
    again->write("second\n");
    EXPECT_EQ(again->place("b.bin", Placement::claim).kind, Kind::taken);
    EXPECT_EQ(folder.read("b.bin"), std::string("\n\0\xff", 3));
    EXPECT_EQ(again->place("c.bin", Placement::claim).kind, Kind::written);
    EXPECT_EQ(folder.read("c.bin"), "second\n") << "binary bytes are kept as they are";
    again.reset();
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"b.bin", "c.bin"}));
}

TEST(PosixFiles, BadNamesAreRefusedAndWriteNothing) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    const std::string badNames[] = {"missing/folder/x.pt", std::string("nul\0byte", 8), std::string(5000, 'n'), ""};
    for (const std::string& name : badNames) {
        for (const Placement how : {Placement::replace, Placement::claim}) {
            const FileResult result = writeFile(files, name, "nothing\n", FileKind::text, how);
            EXPECT_NE(result.kind, Kind::written) << name.size();
            EXPECT_FALSE(result.error.empty()) << name.size();
        }
    }
    EXPECT_EQ(namesIn(folder), std::set<std::string>{});
}

// What the name holds before: a claim counts all of it as taken; a replace takes the name from a
// file, a hard link or a FIFO without writing through it, and leaves links and folders alone.
TEST(PosixFiles, WhatIsAtTheNameIsNeverWrittenThrough) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    std::ofstream(folder.file("victim")) << "kept";
    struct Case {
        const char* label;
        void (*make)(const TempFolder& folder);
        Kind replaced;  // What a replace gives; a claim always finds the name taken.
    };
    const Case cases[] = {
        {"a file", [](const TempFolder& f) { std::ofstream(f.file("name")) << "old"; }, Kind::written},
        {"a hard link",
         [](const TempFolder& f) { ASSERT_EQ(link(f.file("victim").c_str(), f.file("name").c_str()), 0); },
         Kind::written},
        {"a FIFO", [](const TempFolder& f) { ASSERT_EQ(mkfifo(f.file("name").c_str(), 0644), 0); }, Kind::written},
        {"a link", [](const TempFolder& f) { std::filesystem::create_symlink(f.file("victim"), f.file("name")); },
         Kind::refused},
        {"a link to nowhere",
         [](const TempFolder& f) { std::filesystem::create_symlink(f.file("gone"), f.file("name")); }, Kind::refused},
        {"a folder", [](const TempFolder& f) { std::filesystem::create_directory(f.file("name")); }, Kind::refused},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(folder.file("name"));
        c.make(folder);
        EXPECT_TRUE(files.exists("name")) << c.label;
        EXPECT_EQ(writeFile(files, "name", "claimed", FileKind::binary, Placement::claim).kind, Kind::taken) << c.label;
        const FileResult replaced = writeFile(files, "name", "new tree\n", FileKind::text, Placement::replace);
        EXPECT_EQ(replaced.kind, c.replaced) << c.label << ": " << replaced.error;
        if (replaced.kind == Kind::written) {
            EXPECT_EQ(folder.read("name"), "new tree\r\n") << c.label;
        }
        EXPECT_EQ(folder.read("victim"), "kept") << c.label;
        EXPECT_FALSE(folder.exists("gone")) << c.label;
        EXPECT_EQ(namesIn(folder), (std::set<std::string>{"name", "victim"})) << c.label;
    }
    EXPECT_FALSE(files.exists("free"));
    EXPECT_FALSE(files.exists(std::string("victim\0x", 8)));
}

// Past the file-size limit (SIGXFSZ ignored, as the program has it) every write fails: the file is
// never placed, the earlier file stays whole and no temporary file is left.
TEST(PosixFiles, AFailedWriteLeavesTheEarlierFileWhole) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    ASSERT_EQ(writeFile(files, "kept.pt", "old tree\n", FileKind::text, Placement::replace).kind, Kind::written);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string large(200 * 1024, 'x');
    const FileResult replaced = writeFile(files, "kept.pt", large, FileKind::text, Placement::replace);
    const FileResult claimed = writeFile(files, "new.tga", large, FileKind::binary, Placement::claim);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(replaced, (FileResult{Kind::failed, "File too large"}));
    EXPECT_EQ(claimed, (FileResult{Kind::failed, "File too large"}));
    EXPECT_EQ(folder.read("kept.pt"), "old tree\r\n");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"kept.pt"}));
}

TEST(PosixFiles, TheLongestNamesAreWritten) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    const std::string longest(255, 'n');
    EXPECT_EQ(writeFile(files, longest, "a", FileKind::binary, Placement::claim).kind, Kind::written);
    const std::string other = std::string(251, 'm') + ".pt";
    EXPECT_EQ(writeFile(files, other, "b", FileKind::text, Placement::replace).kind, Kind::written);
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{longest, other}));
}
