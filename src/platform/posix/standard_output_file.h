#pragma once

#include <string>

#include "platform/files.h"

// Standard output as an output file, for a tool that writes its one output there: the bytes are
// buffered, and the first error is kept so that a failed write can be reported.
class StandardOutputFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override;
    void flush() override;

    // Writes what is buffered; false when anything failed.
    bool finish();
    // The system's text for the first failure, such as "Broken pipe".
    const std::string& error() const { return failure; }

private:
    std::string buffer;
    std::string failure;
};
