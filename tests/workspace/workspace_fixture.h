#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "picture/video.h"
#include "platform/posix/posix_files.h"
#include "platform/scripted/scripted_platform.h"
#include "temp_folder.h"
#include "test_trees.h"
#include "workspace/commands.h"
#include "workspace/program.h"
#include "workspace/workspace.h"

// A workspace after start-up on a scripted platform whose files go to a temporary folder.
class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() {
        machine.clock.setHundredths(4242);
        machine.keys.type(" ");
        startUp(workspace);
        machine.console.recorded.clear();
    }

    // Dispatches each key as the command loop would.
    void press(std::string_view keys) {
        for (const char key : keys) dispatchKey(workspace, static_cast<std::uint8_t>(key));
    }

    std::string treeText(std::int32_t slot) { return printed(workspace.tree(slot).root); }

    TempFolder folder;
    PosixFileSystem diskFiles{folder.path.string()};
    ScriptedPlatform machine{diskFiles};
    Workspace workspace{machine.services()};
};
