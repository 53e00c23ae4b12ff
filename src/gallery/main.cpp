#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "gallery/gallery_options.h"
#include "gallery/gallery_server.h"
#include "gallery/store.h"

namespace {

void say(const std::string& text) { std::fputs(("zorvane-gallery: " + text + "\n").c_str(), stderr); }

// SIGTERM and SIGINT are taken by one thread, which stops the server: run() then returns once
// the requests in flight are answered.
sigset_t endingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = parseGalleryArguments(arguments);
    if (const auto* error = std::get_if<GalleryUsageError>(&parsed)) {
        say(error->message + " (--help lists the options)");
        return 2;
    }
    if (const auto* info = std::get_if<GalleryInfo>(&parsed)) {
        std::fputs(*info == GalleryInfo::help ? galleryUsageText().c_str() : "zorvane-gallery " ZORVANE_VERSION "\n",
                   stdout);
        return 0;
    }
    const GalleryOptions& options = std::get<GalleryOptions>(parsed);

    // Blocked before any thread starts, so that every thread inherits the mask and only the
    // waiting thread takes them. A peer that goes away mid-answer must not end the process.
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    try {
        store = openStore(options.database);
        store->migrate();
    } catch (const std::exception& error) {
        say(error.what());
        return 1;
    }
    GalleryServer server(*store, options);
    const int port = server.bind();
    if (port < 0) {
        say("cannot listen on " + options.host + ":" + std::to_string(options.port));
        return 1;
    }
    try {
        std::thread([&server, signals] {
            int taken = 0;
            sigwait(&signals, &taken);
            server.stop();
        }).detach();
    } catch (const std::system_error&) {
        // Refused a thread (a process limit): the signals then end the process as they would any.
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
        say("no thread to wait for SIGTERM: it ends the gallery without finishing its requests");
    }
    const std::string host = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    say("serving http://" + host + ":" + std::to_string(port) + "/gallery with " + options.database);
    return server.run() ? 0 : 1;
}
