#include "platform/host/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

bool desktopAnnounced() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// The folder of the running program, with a trailing slash; empty if unknown.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// Loaded once and never unloaded: the window's objects run the module's code until the end.
void* loadModule() {
    const std::string folder = programFolder();
    if (folder.empty()) return nullptr;
    for (const char* place : {ZORVANE_WINDOW_MODULE_NAME, ZORVANE_WINDOW_MODULE_INSTALLED}) {
        if (void* module = dlopen((folder + place).c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    }
    return nullptr;
}

}  // namespace

WindowBackend openWindow(const EmulatedAdapter& adapter, const TextScreen& screen) {
    WindowBackend backend;
    if (!desktopAnnounced()) return backend;
    void* module = loadModule();
    if (module == nullptr) return backend;
    const auto open = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
    if (open != nullptr) open(adapter, screen, backend);
    return backend;
}
