#pragma once

#include <string>

// A file's whole content read by name, or the system's text for why it could not be read.
struct WholeFile {
    bool read;
    std::string content;  // When read.
    std::string error;    // When not, such as "No such file or directory".
};

WholeFile readWholeFile(const std::string& path);
