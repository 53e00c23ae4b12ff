/*
 * Serves the gallery over HTTP: a JSON API, the stored pictures, HTML pages and, when a folder is
 * given, the files of the built page. The constructor sets limits, handlers and routes; bind()
 * then opens the socket, run() serves until stop() is called, and bind() must come before run(). A
 * publish passes through the rate limit, the request and tree checks, the session replay and the
 * rendering before the store sees it, while the other routes mostly read the store and format what
 * it returns. Requests run on the threads of ConnectionQueue and share the store, the publish
 * allowance and the render slots.
 */
#include "gallery/gallery_server.h"

#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <semaphore>
#include <thread>
#include <variant>

#include "gallery/connection_queue.h"
#include "gallery/entry_json.h"
#include "gallery/html_pages.h"
#include "gallery/pictures.h"
#include "gallery/publish_request.h"
#include "gallery/session_check.h"
#include "gallery/static_files.h"
#include "gallery/tokens.h"
#include "platform/posix/whole_file.h"
#include "tree/parse.h"

namespace {

using nlohmann::json;

constexpr int kMaxListLimit = 100;
constexpr int kDefaultListLimit = 24;
constexpr std::int64_t kMinuteMs = 60'000;
// 64 << 20 is 67108864 bytes, or 64 MiB.
constexpr std::size_t kMaxPageFileBytes = 64 << 20;
constexpr const char* kJson = "application/json";
// 31536000 seconds are 365 days, and immutable tells a browser not to ask again even on a reload.
// It suits only addresses whose content does not change.
constexpr const char* kForever = "public, max-age=31536000, immutable";

// Publishes checked and rendered at once: one of a large tree or a long session takes a core for a
// while, and the other requests keep theirs.
std::counting_semaphore<64> renderSlots(4);

// One of the slots, held while it lives.
class RenderSlot {
public:
    // Blocks the connection's thread until one of the four slots is free; a fifth publish waits
    // here rather than being refused.
    RenderSlot() { renderSlots.acquire(); }
    ~RenderSlot() { renderSlots.release(); }
    // A copy would release a slot it had never acquired, and more than four publishes could then
    // run at once.
    RenderSlot(const RenderSlot&) = delete;
    RenderSlot& operator=(const RenderSlot&) = delete;
};

std::string jsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void answerError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(errorBody(message), kJson);
}

void answerJson(httplib::Response& response, int status, const json& value) {
    response.status = status;
    response.set_content(jsonText(value), kJson);
}

// For the pages built by the gallery itself. Files of the built page are answered without this
// helper, as they need a different security policy.
void answerHtml(httplib::Response& response, int status, const std::string& html) {
    response.status = status;
    response.set_header("Content-Security-Policy", kContentSecurityPolicy);
    response.set_content(html, "text/html; charset=utf-8");
}

// Chooses the form of an error from the path alone: /entries/x gets a page, while /api/entries/x,
// /healthz and /thumbs/x.png get JSON.
bool wantsHtml(const httplib::Request& request) {
    return !request.path.starts_with("/api/") && request.path != "/healthz" && !request.path.ends_with(".png");
}

// An entry number from the digits a route matched; std::nullopt for 0 or one too large.
std::optional<EntryId> entryIdOf(const std::string& digits) {
    // The routes let 20 digits through, but the largest EntryId, 9223372036854775807, has 19;
    // from_chars reports anything above it as out of range.
    EntryId id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (error != std::errc() || end != digits.data() + digits.size() || id < 1) return std::nullopt;
    return id;
}

// A query parameter as a positive number within [1, high]: std::nullopt when absent, false in ok
// when present but not such a number.
std::optional<std::int64_t> numberParameter(const httplib::Request& request, const char* name, std::int64_t high,
                                            bool& ok) {
    // ok is not touched when the parameter is absent, so callers must start it as true.
    if (!request.has_param(name)) return std::nullopt;
    const std::string text = request.get_param_value(name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    ok = error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= high;
    // Returned even when ok is false: "limit=0" gives 0, so callers have to test ok before they
    // use the value.
    return value;
}

// The steady clock does not jump when the system's time is set, which would otherwise stretch or
// cut short the minute of the publish limit.
std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A missing header, another scheme and an empty token all give an empty string, which remove()
// answers with 401.
std::string bearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    const std::string scheme = "Bearer ";
    return header.starts_with(scheme) ? header.substr(scheme.size()) : std::string();
}

}  // namespace

GalleryServer::GalleryServer(Store& chosenStore, const GalleryOptions& chosen)
    : store(chosenStore), options(chosen), publishes(chosen.publishesPerMinute, kMinuteMs) {
    const auto connections = static_cast<std::size_t>(options.connections);
    // The library calls this when it begins to listen and owns the queue it gets, deleting it when
    // listening ends; hence the bare new.
    server.new_task_queue = [connections] { return new ConnectionQueue(connections); };
    server.set_payload_max_length(kMaxBodyBytes);
    // Answers go out at once rather than waiting for the client's acknowledgement of the headers
    // (Nagle's algorithm against delayed acknowledgements had cost 40 ms an answer).
    server.set_tcp_nodelay(true);
    // The address may be taken again at once after a restart, but never shared with another process
    // listening on it (as SO_REUSEPORT, the library's default, would let it be).
    server.set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Kept for bind(), which calls listen on the same socket a second time.
        listeningSocket = socket;
    });
    // These times are in seconds. A connection holds its thread for as long as it is open, so a
    // silent client must not keep it for long: 10 seconds within a request, 5 between two
    // requests, and at most 1000 requests in a connection.
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);

    // Runs before the routes, on the thread that serves the connection, which is why refusing()
    // can tell by thread whether this one is to be turned away. Handled skips the routes, and
    // closing the connection frees the thread for the next one.
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response& response) {
        if (!ConnectionQueue::refusing()) return httplib::Server::HandlerResponse::Unhandled;
        response.set_header("Connection", "close");
        response.set_header("Retry-After", "1");
        answerError(response, 503, "too many connections; try again shortly");
        return httplib::Server::HandlerResponse::Handled;
    });
    // The errors that the HTTP layer finds itself (no such route, a body or an address too long,
    // a request that does not parse) get a body that says so, in the form of the path.
    server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        // The library calls this for every status from 400 up, including those the routes set; a
        // body already there is the route's own answer and must stay.
        if (!response.body.empty()) return;
        // The sentence for 413 spells out the size, so it has to change together with
        // kMaxBodyBytes.
        const std::string message = response.status == 404   ? "no such path"
                                    : response.status == 413 ? "the body is larger than 512 KB"
                                    : response.status == 414 ? "the address is too long"
                                    : response.status == 405 ? "that method is not allowed here"
                                                             : "malformed request";
        if (wantsHtml(request)) {
            answerHtml(response, response.status, problemHtml(response.status, message));
        } else {
            answerError(response, response.status, message);
        }
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr fault) {
        // The fault arrives as a pointer, and only throwing it again shows its type.
        // StoreUnavailable is matched first, so that a database outage is answered as a passing
        // 503 and not as a 500.
        try {
            std::rethrow_exception(fault);
        } catch (const StoreUnavailable&) {
            response.set_header("Retry-After", "5");
            answerError(response, 503, "the database does not answer; try again shortly");
        } catch (const std::exception& error) {
            answerError(response, 500, std::string("the gallery failed: ") + error.what());
        }
    });
    // Runs as each answer is about to be written, so no route has to set the header itself. It
    // keeps browsers to the declared content type.
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Content-Type-Options", "nosniff");
    });
    // routePages() goes last because it may register a route that matches every path, and the
    // library takes the first match in the order of registration.
    routeApi();
    routePictures();
    routePages();
}

// Returns the port in use, or -1 when binding fails. With port 0 the system picks one, and the
// return value is the only place here that tells which.
int GalleryServer::bind() {
    const int port = options.port == 0                                 ? server.bind_to_any_port(options.host)
                     : server.bind_to_port(options.host, options.port) ? options.port
                                                                       : -1;
    // The library listens with a backlog of 5, which a burst of new connections overflows (each one
    // refused then waits a second for its retry): listening again sets the longest the system allows.
    if (port > 0) listen(listeningSocket, SOMAXCONN);
    return port;
}

bool GalleryServer::run() {
    const bool served = server.listen_after_bind();
    // Set whether serving ended well or never began, so that a stop() waiting for the server to
    // listen gives up instead of waiting forever.
    ended = true;
    return served;
}

// The library ignores a stop that comes before it has begun to listen, as a SIGTERM just after
// the start would, and then serves on: such a stop waits the moment until it listens.
void GalleryServer::stop() {
    while (!server.is_running() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reached once the server listens or run() has returned. The wait above means stop() must not
    // be called on a thread that has yet to call run() itself.
    server.stop();
}

void GalleryServer::routeApi() {
    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        // Asked anew at each request; the 503 lets a probe notice a lost database from the status
        // alone, without reading the body.
        const bool answers = store.healthy();
        answerJson(response, answers ? 200 : 503,
                   {{"gallery", "zorvane-gallery"}, {"database", answers ? "answers" : "does not answer"}});
    });
    server.Post("/api/entries",
                [this](const httplib::Request& request, httplib::Response& response) { publish(request, response); });
    server.Get("/api/entries", [this](const httplib::Request& request, httplib::Response& response) {
        // Both flags stay true for an absent parameter, which then takes its default below.
        bool limitOk = true;
        bool beforeOk = true;
        const auto limit = numberParameter(request, "limit", kMaxListLimit, limitOk);
        const auto before = numberParameter(request, "before", INT64_MAX, beforeOk);
        if (!limitOk) return answerError(response, 400, "limit must be a number from 1 to 100");
        if (!beforeOk) return answerError(response, 400, "before must be an entry number");
        const std::string order = request.has_param("order") ? request.get_param_value("order") : "newest";
        if (order != "newest" && order != "continued") {
            return answerError(response, 400, "order must be newest or continued");
        }
        const EntryOrder chosen = order == "newest" ? EntryOrder::newest : EntryOrder::continued;
        // numberParameter has held limit to 100 at most, so the cast to int loses nothing.
        const EntryPage page = store.list(chosen, static_cast<int>(limit.value_or(kDefaultListLimit)), before);
        response.status = 200;
        response.set_content(pageBody(page), kJson);
    });
    server.Get(R"(/api/entries/(\d{1,20}))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<EntryId> id = entryIdOf(request.matches[1]);
        const std::optional<EntryDetail> entry = id ? store.entry(*id) : std::nullopt;
        if (!entry) {
            // Only a miss costs this second question, which tells a removed entry from one that
            // never was. A number such as 0 has no id and skips the store altogether.
            const bool gone = id && store.removed(*id);
            return answerError(response, 404, gone ? "that entry was removed" : "no such entry");
        }
        answerJson(response, 200, detailJson(*entry));
    });
    server.Get(R"(/api/entries/(\d{1,20})/tree\.pt)", [this](const httplib::Request& request,
                                                             httplib::Response& response) {
        const std::optional<EntryId> id = entryIdOf(request.matches[1]);
        const std::optional<EntryDetail> entry = id ? store.entry(*id) : std::nullopt;
        if (!entry) return answerError(response, 404, "no such entry");
        // An entry was found only if id has a value, so *id is sound here. The name uses the
        // number, not the title, so nothing in it needs quoting: entry 7 is saved as zorvane-7.pt.
        response.set_header("Content-Disposition", "attachment; filename=\"zorvane-" + std::to_string(*id) + ".pt\"");
        response.set_content(entry->tree, "text/plain; charset=utf-8");
    });
    server.Delete(R"(/api/entries/(\d{1,20}))",
                  [this](const httplib::Request& request, httplib::Response& response) { remove(request, response); });
}

// The checks go from cheap to costly and the store is written last, so a return on the way leaves
// nothing behind. The limit is asked before the body is parsed, so an address over it costs almost
// no work.
void GalleryServer::publish(const httplib::Request& request, httplib::Response& response) {
    if (!publishes.allow(request.remote_addr, steadyMs())) {
        response.set_header("Retry-After", "60");
        return answerError(response, 429, "too many publishes from this address; try again in a minute");
    }
    std::variant<PublishRequest, ClientError> read = readPublishRequest(request.body);
    if (const auto* error = std::get_if<ClientError>(&read))
        return answerError(response, error->status, error->message);
    // A reference into read, whose tree and session are moved out below; after that only entry
    // holds them.
    PublishRequest& wanted = std::get<PublishRequest>(read);

    std::variant<ParsedTree, ParseError> parsed = parseTreeFile(wanted.tree);
    if (const auto* error = std::get_if<ParseError>(&parsed)) {
        return answerError(
            response, 400,
            "tree: " + std::to_string(error->line) + ":" + std::to_string(error->column) + ": " + error->message);
    }

    NewEntry entry;
    entry.title = wanted.title;
    entry.palette = std::string(paletteName(wanted.palette));
    entry.parent = wanted.parent;
    entry.tree = std::move(wanted.tree);
    entry.session = std::move(wanted.session);
    // The plain token lives only in this call and in the 201 answer below, while entry carries the
    // hash. A client that loses the token cannot get it back from the gallery.
    const std::string token = newDeleteToken();
    entry.tokenHash = tokenHash(token);
    {
        // Replaying the session and rendering take a core each for a while.
        RenderSlot slot;
        if (entry.session) {
            if (const std::optional<ClientError> error = checkSession(*entry.session, entry.tree)) {
                // This early return gives the slot back too, through the destructor of RenderSlot.
                return answerError(response, error->status, error->message);
            }
        }
        const Tree& tree = *std::get<ParsedTree>(parsed).tree;
        // Both sizes are rendered once, at publishing, so the picture routes only have to read
        // stored bytes and need no slot.
        entry.thumbnailPng = renderPng(tree, wanted.palette, kThumbnailWidth, kThumbnailHeight);
        entry.picturePng = renderPng(tree, wanted.palette, kPictureWidth, kPictureHeight);
    }
    // Called after the slot is released, so that a slow database does not hold up other renders.
    const std::optional<EntryId> id = store.publish(entry);
    // An empty id is taken to mean an unknown parent, and entry.parent is read on that ground: the
    // store must not return empty for an entry published without one.
    if (!id) return answerError(response, 400, "parent " + std::to_string(*entry.parent) + " is not an entry");
    response.set_header("Location", "/api/entries/" + std::to_string(*id));
    // Location names the API's form of the entry and url its HTML page: /api/entries/12 and
    // /entries/12.
    answerJson(response, 201, {{"id", *id}, {"url", "/entries/" + std::to_string(*id)}, {"deleteToken", token}});
}

// A request without a token gets 401 before its number is looked at, so that answer says nothing
// about whether the entry exists.
void GalleryServer::remove(const httplib::Request& request, httplib::Response& response) {
    const std::optional<EntryId> id = entryIdOf(request.matches[1]);
    const std::string token = bearerToken(request);
    if (token.empty()) {
        response.set_header("WWW-Authenticate", "Bearer");
        return answerError(response, 401, "removing an entry takes its delete token: Authorization: Bearer TOKEN");
    }
    // Hashed with the same function as at publishing, since the store holds nothing else to
    // compare with. A number that cannot be an entry's is not found, without asking the store.
    const RemoveResult result = id ? store.remove(*id, tokenHash(token)) : RemoveResult::notFound;
    // No default, so that a compiler can warn when a RemoveResult without an answer is added.
    switch (result) {
        case RemoveResult::removed: response.status = 204; return;
        case RemoveResult::notFound: return answerError(response, 404, "no such entry");
        case RemoveResult::wrongToken: return answerError(response, 403, "that is not this entry's delete token");
    }
}

void GalleryServer::routePictures() {
    // Makes the handler for one kind of picture. kind is captured by value because the handler
    // outlives this call.
    const auto picture = [this](PictureKind kind) {
        return [this, kind](const httplib::Request& request, httplib::Response& response) {
            const std::optional<EntryId> id = entryIdOf(request.matches[1]);
            const std::optional<std::string> png = id ? store.png(*id, kind) : std::nullopt;
            if (!png) return answerError(response, 404, "no such entry");
            // Set only once a picture was found: a number not published yet must not be remembered
            // as missing for a year.
            response.set_header("Cache-Control", kForever);
            response.set_content(*png, "image/png");
        };
    };
    server.Get(R"(/thumbs/(\d{1,20})\.png)", picture(PictureKind::thumbnail));
    server.Get(R"(/pictures/(\d{1,20})\.png)", picture(PictureKind::picture));
}

void GalleryServer::routePages() {
    // Copied into the handlers, which pass it on to the HTML they build; it also decides whether
    // files are served at all.
    const bool pageLink = !options.page.empty();
    server.Get("/gallery.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(galleryCss()), "text/css; charset=utf-8");
    });
    server.Get("/gallery", [this, pageLink](const httplib::Request& request, httplib::Response& response) {
        bool beforeOk = true;
        bool limitOk = true;
        const auto before = numberParameter(request, "before", INT64_MAX, beforeOk);
        const auto limit = numberParameter(request, "limit", kMaxListLimit, limitOk);
        if (!beforeOk || !limitOk) return answerHtml(response, 400, problemHtml(400, "before and limit take numbers"));
        // Unlike the API, which answers 400, the page takes any other order as newest.
        const EntryOrder order =
            request.get_param_value("order") == "continued" ? EntryOrder::continued : EntryOrder::newest;
        const EntryPage page = store.list(order, static_cast<int>(limit.value_or(kDefaultListLimit)), before);
        answerHtml(response, 200, galleryHtml(page, order, pageLink));
    });
    server.Get(R"(/entries/(\d{1,20}))",
               [this, pageLink](const httplib::Request& request, httplib::Response& response) {
                   const std::optional<EntryId> id = entryIdOf(request.matches[1]);
                   const std::optional<EntryDetail> entry = id ? store.entry(*id) : std::nullopt;
                   if (!entry)
                       return answerHtml(response, 404, problemHtml(404, "There is no such entry, or it was removed."));
                   answerHtml(response, 200, entryHtml(*entry, pageLink));
               });
    // Without a folder, a path that no route matches gets its 404 from the error handler instead.
    if (!pageLink) return;
    // Sees only the GET paths that no earlier route took, so a file in the folder named
    // gallery.css is never served from there.
    server.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> path = staticFilePath(options.page, request.path);
        if (!path) return answerHtml(response, 404, problemHtml(404, "No such file."));
        const WholeFile file = readWholeFile(*path, kMaxPageFileBytes);
        if (!file.read) return answerHtml(response, 404, problemHtml(404, "No such file."));
        // The page's files change with each build; the browser asks again whether they did.
        response.set_header("Cache-Control", "no-cache");
        // Set by hand because this answer does not go through answerHtml, whose policy is meant
        // for the gallery's own pages.
        response.set_header("Content-Security-Policy", kPageSecurityPolicy);
        response.set_content(file.content, contentTypeOf(*path));
    });
}
