#include "platform/web/page_platform.h"

PagePlatform::PagePlatform() : display(adapter, textScreen, status, clock) {
    adapter.attachDisplay(&display);
    display.present(true);
}

PagePlatform::~PagePlatform() {
    display.present(true);
    adapter.attachDisplay(nullptr);
}

Platform PagePlatform::services() { return Platform{console, keyboard, clock, files, adapter, &status}; }
