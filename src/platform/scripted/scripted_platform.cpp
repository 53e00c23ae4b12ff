#include "platform/scripted/scripted_platform.h"

ScriptedPlatform::ScriptedPlatform() : ScriptedPlatform(memoryFiles) {}

ScriptedPlatform::ScriptedPlatform(FileSystem& fileSystem)
    : files(fileSystem), installation(Platform{&console, &keyboard, &clock, &files, &adapter}) {}
