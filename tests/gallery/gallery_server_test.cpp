#include "gallery/gallery_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace {

// A SIGTERM that comes just after the start reaches stop() before the server listens: it must end
// the serving that follows, not be lost.
TEST(GalleryServer, AStopBeforeServingEndsIt) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zorvane-gallery-server-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::unique_ptr<Store> store = openStore("sqlite:" + (folder / "gallery.db").string());
    store->migrate();
    GalleryOptions options;
    options.port = 0;
    GalleryServer server(*store, options);
    ASSERT_GT(server.bind(), 0);

    std::thread stopper([&server] { server.stop(); });
    // Gives the stop its head start over run(); the order, not the time, is what is tested.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::future<bool> serving = std::async(std::launch::async, [&server] { return server.run(); });
    const bool ended = serving.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) server.stop();  // So that the test can end and say so.
    serving.wait();
    stopper.join();
    EXPECT_TRUE(ended) << "a stop before serving was lost";
    std::filesystem::remove_all(folder);
}

}  // namespace
