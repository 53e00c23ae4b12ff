#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "gallery/gallery_options.h"
#include "gallery/rate_limit.h"
#include "gallery/store.h"

// The gallery's HTTP server over a store: the JSON API, the pictures, the HTML pages and, with a
// page folder, the page's files. Every answer to a request that a client got wrong is a 4xx with
// JSON {"error": ...} (HTML for the pages); a database that does not answer gives 503.
class GalleryServer {
public:
    GalleryServer(Store& store, const GalleryOptions& options);

    // Binds the address of the options; returns the port bound, or -1 when it could not be bound.
    int bind();
    // Serves until stop(); false when serving could not start.
    bool run();
    // Stops taking connections; run() returns once the requests in flight are answered. Safe from
    // any thread, and before run() too: it then waits until serving has begun, and ends it.
    void stop();

private:
    void routeApi();
    void routePictures();
    void routePages();
    void publish(const httplib::Request& request, httplib::Response& response);
    void remove(const httplib::Request& request, httplib::Response& response);

    Store& store;
    GalleryOptions options;
    RateLimit publishes;
    httplib::Server server;
    int listeningSocket = -1;
    std::atomic<bool> ended{false};  // run() has returned.
};
