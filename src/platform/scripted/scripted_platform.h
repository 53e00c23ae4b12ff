#pragma once

#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_keyboard.h"

// A whole scripted platform, installed for as long as it lives. Files go to memory, or to the file
// system given (the file-fault tests use a folder on disk).
class ScriptedPlatform {
public:
    ScriptedPlatform();
    explicit ScriptedPlatform(FileSystem& fileSystem);

    ScriptedKeyboard keyboard;
    RecordingConsole console;
    ScriptedClock clock;
    MemoryFileSystem memoryFiles;
    FileSystem& files;
    EmulatedAdapter adapter;

private:
    PlatformInstallation installation;
};
