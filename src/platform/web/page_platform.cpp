#include "platform/web/page_platform.h"

PagePlatform::PagePlatform(pageControls::Buttons buttons)
    : display(adapter, textScreen, status, std::move(buttons), clock) {
    adapter.attachDisplay(&display);
    display.present(true);
}

PagePlatform::~PagePlatform() {
    display.present(true);
    adapter.attachDisplay(nullptr);
}

Platform PagePlatform::services() { return Platform{console, keyboard, clock, files, adapter, &status}; }
