#pragma once

#include <string>

#include "platform/files.h"

// Files on a POSIX file system. Relative names are taken inside the given folder (the working
// folder when it is empty). A name holding a NUL byte names no file and fails to open.
class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(std::string baseFolder = {}) : folder(std::move(baseFolder)) {}

    std::unique_ptr<OutputFile> createText(const std::string& name) override;
    std::unique_ptr<OutputFile> createNewBinary(const std::string& name) override;
    bool exists(const std::string& name) override;

private:
    std::string pathOf(const std::string& name) const;
    std::string folder;
};
