#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

// An output of the tool. Its bytes appear whole under their name (or on standard output) when it
// is finished, and a named one leaves nothing behind otherwise; the first error is kept so that a
// failed write can be reported.
class ToolOutput : public OutputFile {
public:
    // Writes what is buffered and, for a named output, puts it in place; false when anything failed.
    virtual bool finish() = 0;
    // The system's text for the first failure, such as "No space left on device".
    virtual const std::string& error() const = 0;
};

// What zorvane-render asks of the machine: its inputs, its outputs, standard output and error, and
// a steady clock for the progress line. Its main hands in the POSIX ones; nothing in the render
// library names the operating system.
class ToolServices {
public:
    virtual ~ToolServices() = default;
    // At most maxBytes; a longer file (or an endless one, such as /dev/zero) is not read, with an
    // error that says so.
    virtual WholeFile readFile(const std::string& path, std::size_t maxBytes) = 0;
    virtual WholeFile readStandardInput(std::size_t maxBytes) = 0;
    // A new file that replaces whatever has path when it is finished.
    virtual std::unique_ptr<ToolOutput> createOutput(const std::string& path) = 0;
    virtual std::unique_ptr<ToolOutput> standardOutput() = 0;
    // Every byte, unbuffered, so that a progress line and an error line never interleave.
    virtual void writeStandardOutput(std::string_view bytes) = 0;
    virtual void writeStandardError(std::string_view bytes) = 0;
    virtual bool standardErrorIsTerminal() = 0;
    virtual double seconds() = 0;
};
