#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/status_line.h"
#include "platform/video_bios.h"

// The services that the program reaches the machine through, handed to the workspace by whoever
// owns them: the real ones by main, a scripted set by each test.
struct Platform {
    Console& console;
    Keyboard& keyboard;
    Clock& clock;
    FileSystem& files;
    VideoBios& video;
    StatusLine* status = nullptr;  // Null where no status line is shown: the line is then not composed.
};
