#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/status_line.h"
#include "platform/video_bios.h"

// A status line that nobody shows.
StatusLine* unshownStatusLine();

// The services that the rest of the program reaches the machine through. One set is installed for
// the whole process: the real one by main, a scripted one by each test.
struct Platform {
    Console* console;
    Keyboard* keyboard;
    Clock* clock;
    FileSystem* files;
    VideoBios* video;
    StatusLine* status = unshownStatusLine();

    // The same services with one of them replaced, for a harness that swaps only that one.
    Platform with(Console& replacement) const {
        Platform services = *this;
        services.console = &replacement;
        return services;
    }
    Platform with(VideoBios& replacement) const {
        Platform services = *this;
        services.video = &replacement;
        return services;
    }
};

// The installed services. Before any is installed every service does nothing.
Platform& platform();
inline Console& console() { return *platform().console; }

// Installs a set of services for as long as it lives and puts the previous set back afterwards.
class PlatformInstallation {
public:
    explicit PlatformInstallation(const Platform& services);
    ~PlatformInstallation();
    PlatformInstallation(const PlatformInstallation&) = delete;
    PlatformInstallation& operator=(const PlatformInstallation&) = delete;

private:
    Platform previous;
};
