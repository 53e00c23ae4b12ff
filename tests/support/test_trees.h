#pragma once

#include <memory>
#include <string>

#include "platform/scripted/scripted_platform.h"
#include "tree/build.h"
#include "tree/tree.h"

// The console form of a subtree.
inline std::string printed(const Node* node) {
    RecordingConsole recorder;
    const PlatformInstallation installation(platform().with(recorder));
    node->print();
    return recorder.recorded;
}

// Records what is written to it, as a binary stream would.
class RecordingFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override { recorded.append(bytes); }
    void flush() override {}
    std::string recorded;
};

inline std::string written(const Node* node) {
    RecordingFile file;
    node->write(file);
    return file.recorded;
}
