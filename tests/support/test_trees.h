#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scripted/scripted_platform.h"
#include "tree/build.h"
#include "tree/tree.h"

// The console form of a subtree.
inline std::string printed(const Node* node) {
    RecordingConsole recorder;
    node->print(recorder);
    return recorder.recorded;
}

// Grows a fresh tree, which with the program's prototypes never reports a fault.
inline Node* grow(Tree& tree) {
    BuildFaults faults;
    Node* top = tree.growTree(faults);
    EXPECT_EQ(faults, BuildFaults{}) << "growth";
    return top;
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
