#pragma once

#include <string>

#include "platform/files.h"

// An output file that appears whole or not at all: the bytes go to a new temporary file in the
// target's folder, which replaces the target by a rename on commit and is removed otherwise, also
// when the program is interrupted or terminated meanwhile. Unlike the program's own files it keeps
// the first error, so that a failed write can be reported. The file gets the permission bits 0644.
class ReplacingFile final : public OutputFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool isOpen() const override { return descriptor >= 0; }
    void write(std::string_view bytes) override;
    void flush() override;

    // Writes what is buffered, closes and renames; false when anything failed since the open (the
    // temporary is then removed).
    bool commit();
    // The system's text for the first failure, such as "No space left on device".
    const std::string& error() const { return failure; }

private:
    void fail(int number);
    void discard();

    std::string targetPath;
    std::string temporaryPath;
    int descriptor = -1;
    std::string buffer;
    std::string failure;
};
