#pragma once

#include <string>

#include "platform/files.h"

// Files on a POSIX file system, each written to a temporary file beside its name and renamed into
// place (see NewFile). Relative names are taken inside the given folder (the working folder when it
// is empty). A name holding a NUL byte names no file: it is refused.
class PosixFileSystem final : public FileSystem {
public:
    explicit PosixFileSystem(std::string baseFolder = {}) : folder(std::move(baseFolder)) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override;

private:
    std::string folder;
};
