#pragma once

#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/source_keyboard.h"
#include "platform/status_line.h"
#include "platform/tee_console.h"
#include "platform/text_screen.h"
#include "platform/web/browser_log.h"
#include "platform/web/canvas_display.h"
#include "platform/web/page_clock.h"
#include "platform/web/page_files.h"
#include "platform/web/page_key_source.h"

// The page's services: the console on the canvas's text screen (and in the browser's console),
// keys and clicks from the page, the page's monotonic clock, files in emscripten's in-memory file
// system offered as downloads, and the emulated adapter and the status line shown on the canvas.
class PagePlatform {
public:
    // How long each generation of the automatic loop stays in sight, waiting for the key that ends
    // the loop, as on the other displays that someone watches.
    static constexpr int kDwellMs = 100;

    PagePlatform();
    ~PagePlatform();  // Shows what the program wrote last, the farewell.

    Platform services();

private:
    BrowserLog log;
    TextScreen textScreen;
    TeeConsole console{log, textScreen};
    PageClock clock;
    PosixFileSystem inMemory;
    PageFileSystem files{inMemory};
    EmulatedAdapter adapter;
    KeptStatusLine status;
    CanvasDisplay display;
    PageKeySource keys{adapter};
    SourceKeyboard keyboard{keys, display, console, clock, kDwellMs};
};
