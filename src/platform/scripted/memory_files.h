#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/files.h"

// Files kept in memory by name, for runs that must not touch the disk. They follow the rules of a
// real file system that the program relies on: a name longer than 255 bytes or holding a NUL byte
// fails to open, and an exclusive create fails on a name already written.
class MemoryFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> createText(const std::string& name) override;
    std::unique_ptr<OutputFile> createNewBinary(const std::string& name) override;
    bool exists(const std::string& name) override { return files.count(name) != 0; }

    // What was written under each name so far.
    const std::map<std::string, std::string>& contents() const { return files; }

private:
    std::unique_ptr<OutputFile> open(const std::string& name, bool exclusive);

    std::map<std::string, std::string> files;
};
