#include "platform/host/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "build_stamp.h"

namespace {

// The folder of the running program, with a trailing slash; empty if unknown.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// Whether the module at `path` belongs to this build; says why not on standard error.
bool ofThisBuild(void* module, const std::string& path) {
    const auto stamp = reinterpret_cast<BuildStampEntry>(dlsym(module, kBuildStampEntry));
    const char* theirs = stamp != nullptr ? stamp() : nullptr;
    if (theirs != nullptr && std::strcmp(theirs, kBuildStamp) == 0) return true;
    std::fprintf(stderr, "zorvane: not using the window module %s: it belongs to build %s, not to this build (%s)\n",
                 path.c_str(), theirs != nullptr ? theirs : "(none)", kBuildStamp);
    return false;
}

// Loaded once and never unloaded: the window's objects run the module's code until the end. A
// module of another build is unloaded at once, before any of its code has been used.
void* loadModule() {
    const std::string folder = programFolder();
    if (folder.empty()) return nullptr;
    for (const char* place : {ZORVANE_WINDOW_MODULE_NAME, ZORVANE_WINDOW_MODULE_INSTALLED}) {
        const std::string path = folder + place;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) continue;
        if (ofThisBuild(module, path)) return module;
        dlclose(module);
    }
    return nullptr;
}

}  // namespace

WindowBackend openWindow(const EmulatedAdapter& adapter, const TextScreen& screen) {
    WindowBackend backend;
    void* module = loadModule();
    if (module == nullptr) return backend;
    const auto open = reinterpret_cast<OpenWindowEntry>(dlsym(module, kOpenWindowEntry));
    if (open != nullptr) open(adapter, screen, backend);
    return backend;
}
