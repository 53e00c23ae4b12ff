#pragma once

#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/source_keyboard.h"

// A whole scripted platform, handed to a workspace through services(): the program's own keyboard
// over keys that arrive at given times of the scripted clock, as piped input (no one types, nothing
// is shown), a recording console, and files in memory or in the file system given (the file-fault
// tests use a folder on disk). No status line is shown.
class ScriptedPlatform {
public:
    ScriptedPlatform();
    explicit ScriptedPlatform(FileSystem& fileSystem);

    RecordingConsole console;
    ScriptedClock clock;
    ScriptedKeySource keys{clock};
    NullDisplay display;
    SourceKeyboard keyboard{keys, display, console, clock};
    MemoryFileSystem memoryFiles;
    FileSystem& files;
    EmulatedAdapter adapter;

    // Keys scripted that the program has not read, counting a key (or a scan code) that the
    // keyboard holds after a poll.
    std::size_t keysUnread() const { return keys.keysLeft() + (keyboard.holdsKey() ? 1 : 0); }

    Platform services() { return Platform{console, keyboard, clock, files, adapter}; }
};
