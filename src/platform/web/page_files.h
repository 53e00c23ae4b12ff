#pragma once

#include <memory>
#include <string>

#include "platform/files.h"

// Files for the page: written into the given file system (emscripten's in-memory one, so that
// names, an existing file and the numbered retry behave as on disk), and each one, once written
// whole under its name, offered to the user as a download in the list under the canvas.
class PageFileSystem final : public FileSystem {
public:
    explicit PageFileSystem(FileSystem& inMemory) : files(inMemory) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override { return files.exists(name); }

private:
    FileSystem& files;
};
