#pragma once

#include <cstddef>
#include <string>

// A file's whole content read by name, or the system's text for why it could not be read.
struct WholeFile {
    bool read;
    std::string content;  // When read.
    std::string error;    // When not, such as "No such file or directory".
};

// Reads at most maxBytes; a longer file (or an endless one, such as /dev/zero) is not read, with
// an error that says so.
WholeFile readWholeFile(const std::string& path, std::size_t maxBytes);
// Standard input to its end, with the same bound.
WholeFile readStandardInput(std::size_t maxBytes);
