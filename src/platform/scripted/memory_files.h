#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/files.h"

// Files kept in memory by name, for runs that must not touch the disk. They follow the rules of a
// real file system that the program relies on: a name longer than 255 bytes or holding a NUL byte
// is refused, a claim of a name already written is taken, and a file appears only when placed. A
// file system that keeps no contents counts the bytes written and drops them, for runs that write
// much and read nothing.
class MemoryFileSystem final : public FileSystem {
public:
    explicit MemoryFileSystem(bool keepContents = true) : keepsContents(keepContents) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override { return files.count(name) != 0; }

    // What was written under each name so far (empty strings where no contents are kept).
    const std::map<std::string, std::string>& contents() const { return files; }
    // Bytes written since the start, kept or not, placed or not.
    std::size_t bytesWritten() const { return written; }

private:
    std::map<std::string, std::string> files;
    bool keepsContents;
    std::size_t written = 0;
};
