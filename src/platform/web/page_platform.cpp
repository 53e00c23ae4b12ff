#include "platform/web/page_platform.h"

PagePlatform::PagePlatform() {
    adapter.attachDisplay(&display);
    display.present(true);
}

PagePlatform::~PagePlatform() {
    display.present(true);
    adapter.attachDisplay(nullptr);
}

Platform PagePlatform::services() { return Platform{&console, &keyboard, &clock, &files, &adapter, &status}; }
