#pragma once

#include <string>

#include "platform/files.h"
#include "platform/posix/temporary_file.h"

// An output file that appears whole or not at all: the bytes go to a new temporary file in the
// target's folder, which replaces the target (whatever it is, a link included) by a rename on commit
// and is removed otherwise, also when the program is interrupted or terminated meanwhile (once
// endSignalsThroughExitHooks() is in force). It keeps the first error, so that a failed write can be
// reported.
class ReplacingFile final : public OutputFile {
public:
    explicit ReplacingFile(std::string target) : targetPath(std::move(target)), file(targetPath) {}

    bool isOpen() const override { return file.isOpen(); }
    void write(std::string_view bytes) override { file.write(bytes); }
    void flush() override { file.flush(); }

    // Writes what is buffered, closes and renames; false when anything failed since the open (the
    // temporary is then removed).
    bool commit() {
        const FileResult result = file.replace(targetPath);
        failure = result.error;
        return result.kind == FileResult::Kind::written;
    }
    // The system's text for the first failure, such as "No space left on device".
    const std::string& error() const { return failure.empty() ? file.error() : failure; }

private:
    std::string targetPath;
    TemporaryFile file;
    std::string failure;  // Of the commit.
};
