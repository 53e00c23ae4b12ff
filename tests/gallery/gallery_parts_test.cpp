/*
 * Checks the gallery's smaller parts one by one: page JSON, static file paths, HTML, rate limit,
 * delete tokens, command line, Base64 and the session check. Most tests feed a table of inputs to
 * one function and name the failing row in the message. The helpers at the top undo what the HTML
 * page does to a session (URL Base64 around raw deflate), so that test can compare the original
 * bytes. The base64 helper further down goes the other way and packs a journal for checkSession.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <set>
#include <string>

#include "gallery/entry_json.h"
#include "gallery/gallery_options.h"
#include "gallery/html_pages.h"
#include "gallery/rate_limit.h"
#include "gallery/session_check.h"
#include "gallery/static_files.h"
#include "gallery/tokens.h"
#include "platform/session/journal.h"

namespace {

// Turns the URL alphabet back into the standard one and restores the padding, because decodeBase64
// takes only padded standard Base64; a code of 6 characters gets two '='. A failed decode returns
// a readable text, so the caller's comparison fails with a hint.
std::string base64UrlBytes(std::string code) {
    for (char& c : code) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (code.size() % 4 != 0) code += '=';
    return decodeBase64(code).value_or("not Base64");
}

std::string rawInflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate, without the zlib header and checksum.
    if (inflateInit2(&stream, -15) != Z_OK) return "no zlib";
    // The output must fit in these 4096 bytes: with Z_FINISH, a longer stream does not reach
    // Z_STREAM_END and is reported as not raw deflate.
    std::string out(4096, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "not raw deflate";
}

// The list's text is written without the JSON library; it must be the bytes the library writes for
// the same entries, whatever the titles hold.
TEST(PageBody, IsWhatTheJsonLibraryWrites) {
    const std::vector<std::string> titles = {
        "plain",
        "",
        "say \"hi\"",
        "back\\slash",
        "line\nbreak\ttab",
        "\x01\x1f control",
        "del \x7f",
        "caf\xc3\xa9",
        "\xf0\x9f\x8e\xa8",
        "not utf-8 \xff",
        "cut \xc3",
        "</script>&<b>",
    };
    EntryPage page;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EntrySummary entry;
        // Ids above the 32-bit range show that they are written in full.
        entry.id = static_cast<EntryId>(9'000'000'000'000 + i);
        entry.title = titles[i];
        entry.palette = i % 2 ? "cube" : "grey";
        // Entries 0, 3, 6 and 9 have no parent, so both forms of the field are compared.
        if (i % 3) entry.parent = static_cast<EntryId>(i);
        entry.children = static_cast<std::int64_t>(i * 1000);
        entry.created = "2027-01-02T07:49:03Z";
        page.entries.push_back(entry);
    }
    const auto libraryText = [](const EntryPage& shown) {
        nlohmann::json entries = nlohmann::json::array();
        for (const EntrySummary& entry : shown.entries) entries.push_back(summaryJson(entry));
        const nlohmann::json next = shown.next ? nlohmann::json(*shown.next) : nlohmann::json(nullptr);
        // Indent -1 gives the compact form, false keeps non-ASCII characters as UTF-8, and the
        // replace handler puts U+FFFD in place of invalid bytes. With the default handler, the
        // titles that are not UTF-8 would throw here.
        return nlohmann::json{{"entries", entries}, {"next", next}}.dump(-1, ' ', false,
                                                                         nlohmann::json::error_handler_t::replace);
    };
    EXPECT_EQ(pageBody(page), libraryText(page));
    page.next = 42;
    EXPECT_EQ(pageBody(page), libraryText(page));
    EXPECT_EQ(pageBody(EntryPage{}), R"({"entries":[],"next":null})");

    EntryPage one;
    one.entries.push_back({7, "t", "bands", 3, 0, "2027-01-02T07:49:03Z"});
    one.next = 7;
    // The keys stand in alphabetical order because the library's default object type sorts them,
    // and the hand-written text must do the same.
    EXPECT_EQ(pageBody(one), R"({"entries":[{"children":0,"created":"2027-01-02T07:49:03Z","id":7,"palette":"bands",)"
                             R"("parent":3,"title":"t"}],"next":7})");
}

TEST(StaticFilePath, StaysInsideTheFolder) {
    struct Case {
        const char* path;
        std::optional<std::string> file;
    };
    // No value means the path is refused. That covers any part that starts with a dot (so .git as
    // well as ..), an empty part as in a doubled slash, a backslash, and a path without its
    // leading slash. A path that ends in a slash names the folder's index.html.
    const Case cases[] = {
        {"/", "/srv/page/index.html"},
        {"/page.js", "/srv/page/page.js"},
        {"/icons/", "/srv/page/icons/index.html"},
        {"/icons/192.png", "/srv/page/icons/192.png"},
        {"/../etc/passwd", std::nullopt},
        {"/icons/../../etc/passwd", std::nullopt},
        {"/..", std::nullopt},
        {"/./page.js", std::nullopt},
        {"/.git/config", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {"/a\\..\\b", std::nullopt},
        {"", std::nullopt},
        {"page.js", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(staticFilePath("/srv/page", c.path), c.file) << c.path;
    // The explicit length keeps the zero byte inside the path; without it the view would end after
    // "/a" and test an ordinary name.
    EXPECT_EQ(staticFilePath("/srv/page", std::string_view("/a\0b", 4)), std::nullopt);
    EXPECT_EQ(contentTypeOf("/srv/page/zorvane.wasm"), "application/wasm");
    EXPECT_EQ(contentTypeOf("/srv/page/index.html"), "text/html; charset=utf-8");
}

TEST(EscapeHtml, LeavesNoMarkup) {
    EXPECT_EQ(escapeHtml("<script>alert(\"1\")</script> & 'x'"),
              "&lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt; &amp; &#39;x&#39;");
    EXPECT_EQ(escapeHtml("\xC3\xA9 plain"), "\xC3\xA9 plain");
}

TEST(EntryHtml, ShowsTheLineageFromTheRootAndRemovedAncestors) {
    EntryDetail entry;
    entry.summary.id = 9;
    entry.summary.title = "<b>nine</b>";
    entry.tree = "[Tree1]\r\n(var[0]);\r\n";
    // Nearest ancestor first: 7 is the parent and 1 the root. The page shows them the other way
    // round, which the position checks below follow as 1, 4, 7, then the entry itself.
    entry.ancestors = {7, 4, 1};
    entry.removedAncestors = {4};
    entry.childIds = {12};
    const std::string html = entryHtml(entry, true);
    const std::size_t root = html.find("/thumbs/1.png");
    const std::size_t removed = html.find("4 (removed)");
    const std::size_t parent = html.find("/thumbs/7.png");
    const std::size_t self = html.find("class=\"self\"");
    ASSERT_NE(root, std::string::npos);
    ASSERT_NE(removed, std::string::npos);
    EXPECT_LT(root, removed);
    EXPECT_LT(removed, parent);
    EXPECT_LT(parent, self);
    EXPECT_EQ(html.find("/thumbs/4.png"), std::string::npos);
    EXPECT_NE(html.find("/thumbs/12.png"), std::string::npos);
    EXPECT_EQ(html.find("Continue breeding"), std::string::npos) << "an entry without its session";
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);

    // With its session, the entry can be continued: the link's fragment inflates to the journal.
    const std::string journal("ZVSJ\x01\x00\xFF journal bytes", 21);
    entry.session = "WlZTSgEA/yBqb3VybmFsIGJ5dGVz";  // The journal above in Base64.
    const std::string continued = entryHtml(entry, true);
    const std::string start = "href=\"/?parent=9#session=";
    const std::size_t at = continued.find(start);
    ASSERT_NE(at, std::string::npos) << continued;
    const std::size_t from = at + start.size();
    // The code runs from after "session=" to the quote that closes the href.
    const std::string code = continued.substr(from, continued.find('"', from) - from);
    EXPECT_EQ(rawInflate(base64UrlBytes(code)), journal);
    EXPECT_EQ(entryHtml(entry, false).find("Continue breeding"), std::string::npos) << "without the page";
}

TEST(RateLimit, AllowsTheLimitInAnyWindowForEachClient) {
    // Three publishes per client in a window of 60,000, in the same unit as the times passed to
    // allow.
    RateLimit limit(3, 60'000);
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(limit.allow("a", 1000 + n)) << n;
    EXPECT_FALSE(limit.allow("a", 2000));
    EXPECT_TRUE(limit.allow("b", 2000));
    // A refusal is not counted: once the first publish leaves the window, one more is allowed.
    EXPECT_FALSE(limit.allow("a", 60'999));
    // The first publish came at 1000. At 60,999 it is 59,999 old and still counts; at 61,000 it is
    // exactly one window old and drops out. The publish allowed here takes its place, so the next
    // call at the same time is refused.
    EXPECT_TRUE(limit.allow("a", 61'000));
    EXPECT_FALSE(limit.allow("a", 61'000));
    EXPECT_TRUE(limit.allow("a", 200'000));
}

TEST(Tokens, AreFreshAndHashedWithSha256) {
    std::set<std::string> seen;
    for (int n = 0; n < 100; ++n) {
        const std::string token = newDeleteToken();
        EXPECT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        EXPECT_TRUE(seen.insert(token).second) << token;
    }
    // The well-known SHA-256 test value for "abc", which also fixes the form: lower-case hex with
    // nothing mixed into the input.
    EXPECT_EQ(tokenHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(tokenHash("abc"), tokenHash("abd"));
}

TEST(GalleryArguments, ReadsEachOptionAndRefusesBadOnes) {
    const auto defaults = std::get<GalleryOptions>(parseGalleryArguments({}));
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 8080);
    EXPECT_EQ(defaults.database, "sqlite:gallery.db");

    // Covers both spellings, "--name value" and "--name=value", and an IPv6 host whose brackets
    // are removed.
    const auto chosen = std::get<GalleryOptions>(parseGalleryArguments(
        {"--listen", "[::1]:0", "--database=postgresql://g@db/gallery", "--page", "build/web", "--connections", "8"}));
    EXPECT_EQ(chosen.host, "::1");
    EXPECT_EQ(chosen.port, 0);
    EXPECT_EQ(chosen.database, "postgresql://g@db/gallery");
    EXPECT_EQ(chosen.page, "build/web");
    EXPECT_EQ(chosen.connections, 8);

    // In order: a port without a host, a port above 65535, an IPv6 address without brackets, an
    // empty host, a database scheme that is not accepted, an option without its value, a count of
    // zero, a value that is not a number, and an argument that is no option.
    const std::vector<std::vector<std::string>> bad = {
        {"--listen", "8080"},   {"--listen", "host:65536"},      {"--listen", "::1:80"},
        {"--listen", ":80"},    {"--database", "mysql://x"},     {"--page"},
        {"--connections", "0"}, {"--publishes-per-minute", "x"}, {"gallery.db"},
    };
    for (const auto& arguments : bad) {
        EXPECT_TRUE(std::holds_alternative<GalleryUsageError>(parseGalleryArguments(arguments))) << arguments[0];
    }
    EXPECT_EQ(std::get<GalleryInfo>(parseGalleryArguments({"--version"})), GalleryInfo::version);
    EXPECT_EQ(std::get<GalleryInfo>(parseGalleryArguments({"--help"})), GalleryInfo::help);
}

TEST(DecodeBase64, ReadsPaddedStandardBase64Only) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // Empty text is valid and gives empty bytes, which differs from no value. The AP8A row needs
    // an explicit length because its bytes begin and end with zero.
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"AP8A", std::string("\0\xFF\0", 3)},
        {"+/+/", "\xFB\xFF\xBF"},
        {"Zm9", std::nullopt},     // Not a multiple of four.
        {"Zm9v\n", std::nullopt},  // White space.
        {"Zm-_", std::nullopt},    // The URL alphabet.
        {"Z===", std::nullopt},    // Three padding characters.
        {"Zg=a", std::nullopt},    // Padding in the middle.
    };
    for (const Case& c : cases) EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
}

TEST(CheckSession, RefusesWhatIsNotATrueJournal) {
    const std::string tree = "[Tree1]\r\n(var[0]);\r\n";
    const std::optional<ClientError> notBase64 = checkSession("not base64!", tree);
    ASSERT_TRUE(notBase64);
    EXPECT_EQ(notBase64->status, 400);
    // This text is valid Base64, so it gets past the decoding and is refused for its content.
    const std::optional<ClientError> notAJournal = checkSession("Z2FyYmFnZQ==", tree);  // "garbage"
    ASSERT_TRUE(notAJournal);
    EXPECT_EQ(notAJournal->status, 400);
    EXPECT_NE(notAJournal->message.find("session: "), std::string::npos) << notAJournal->message;
}

std::string base64(const std::string& bytes) {
    // EVP_EncodeBlock writes four characters for every three bytes begun, plus a terminating zero
    // that its result does not count. Seven bytes need 12 characters and a buffer of 13; the
    // resize below drops the zero.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

TEST(CheckSession, RefusesASessionOfMoreAnswersThanItWouldReplay) {
    // A few bytes that stand for more answers than the bound: refused as too large before any
    // replay, which would otherwise refuse it only after the program's first wait.
    Journal journal;
    Answer noKey;
    noKey.kind = AnswerKind::noKey;
    // One run holds an answer and its repeat count, so a single entry exceeds the bound by one
    // while the encoded journal stays small.
    journal.appendRun({noKey, kMaxCheckedAnswers + 1});
    const std::optional<ClientError> tooLong = checkSession(base64(journal.encode(programVersion())), "[Tree1]\r\n");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 413) << tooLong->message;
}

}  // namespace
