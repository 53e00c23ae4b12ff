#include "platform/scripted/scripted_platform.h"

ScriptedPlatform::ScriptedPlatform() : ScriptedPlatform(memoryFiles) {}

ScriptedPlatform::ScriptedPlatform(FileSystem& fileSystem) : files(fileSystem) {}
