#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/files.h"

// Files for the page: written into the given file system (emscripten's in-memory one, so that
// names, an existing file and the numbered retry behave as on disk), and each one, once written
// whole under its name, handed to the page as a download and removed from that file system, so that
// memory stays flat however many files are written. The names handed over are kept: they still
// exist for the program, so a claim of that name finds it taken and the numbered names count on.
class PageFileSystem final : public FileSystem {
public:
    explicit PageFileSystem(FileSystem& inMemory) : files(inMemory) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override { return handedOver.contains(name) || files.exists(name); }

    // Called when a file is written under name: offers its contents, frees them and keeps the name.
    void handOver(const std::string& name);
    bool handedOverAlready(const std::string& name) const { return handedOver.contains(name); }

private:
    FileSystem& files;
    std::set<std::string> handedOver;
};
