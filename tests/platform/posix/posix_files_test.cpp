#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

TEST(PosixFiles, TextStreamsWriteCrLfAndEmptyOldFiles) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    {
        auto file = files.createText("a.txt");
        file->write("a long first version");
        file->endLine();
    }
    {
        auto file = files.createText("a.txt");
        file->write("one\ntwo");
        file->endLine();
    }
    EXPECT_EQ(folder.read("a.txt"), "one\r\ntwo\r\n");
    struct stat info {};
    ASSERT_EQ(stat(folder.file("a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777 & ~0022u, 0644u & ~0022u);
}

TEST(PosixFiles, BinaryStreamsOpenOnlyNewFiles) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    {
        auto file = files.createNewBinary("b.bin");
        ASSERT_TRUE(file->isOpen());
        file->write(std::string("\n\0\xff", 3));
    }
    {
        auto again = files.createNewBinary("b.bin");
        EXPECT_FALSE(again->isOpen());
        again->write("ignored");
    }
    EXPECT_EQ(folder.read("b.bin"), std::string("\n\0\xff", 3));
}

TEST(PosixFiles, FailedOpensIgnoreWrites) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    const std::string badNames[] = {"missing/folder/x.pt", std::string("nul\0byte", 8), std::string(5000, 'n'), ""};
    for (const std::string& name : badNames) {
        auto file = files.createText(name);
        EXPECT_FALSE(file->isOpen());
        file->write("nothing");
        file->endLine();
    }
    EXPECT_FALSE(folder.exists("nul"));
}

TEST(PosixFiles, WhatCountsAsTakenAndWhatALinkDoes) {
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    std::ofstream(folder.file("file")) << "kept";
    std::filesystem::create_directory(folder.file("folder"));
    std::filesystem::create_symlink(folder.file("file"), folder.file("link"));
    std::filesystem::create_symlink(folder.file("gone"), folder.file("dangling"));
    struct Case {
        const char* name;
        bool taken;
    };
    const Case cases[] = {{"file", true}, {"folder", true}, {"link", true}, {"dangling", true}, {"free", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(files.exists(c.name), c.taken) << c.name;
        EXPECT_EQ(files.createNewBinary(c.name)->isOpen(), !c.taken) << c.name;
    }
    EXPECT_FALSE(files.exists(std::string("file\0x", 6)));
    for (const char* link : {"link", "dangling"}) {
        auto text = files.createText(link);
        EXPECT_FALSE(text->isOpen()) << link << ": a link is not followed";
        text->write("through the link");
    }
    EXPECT_EQ(folder.read("file"), "kept");
    EXPECT_FALSE(folder.exists("gone"));
}
