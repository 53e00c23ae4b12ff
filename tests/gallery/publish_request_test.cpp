/*
 * Checks how the body of a publish request is read: a good body becomes a PublishRequest, and a
 * bad one becomes a ClientError with an HTTP status. The body helper supplies a valid tree and
 * palette, so a test adds just the fields it is about. The last test covers the UTF-8 character
 * count separately, with malformed sequences that must give no count.
 */
#include "gallery/publish_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The added fields must begin with a comma, since they follow the palette directly. The doubled
// backslashes leave \r\n as JSON escapes, which the reader turns into real line ends.
std::string body(const std::string& fields) {
    return "{\"tree\": \"[Tree1]\\r\\n(var[0]);\\r\\n\", \"palette\": \"bands\"" + fields + "}";
}

TEST(PublishRequest, ReadsTheFieldsOfAGoodBody) {
    const auto read =
        readPublishRequest(body(", \"title\": \"  Blue \\u00e9  \", \"parent\": 7, \"session\": \"keys\""));
    const auto* request = std::get_if<PublishRequest>(&read);
    // The streamed message is evaluated only when the assertion fails, so std::get runs just when
    // read does hold the error.
    ASSERT_NE(request, nullptr) << std::get<ClientError>(read).message;
    EXPECT_EQ(request->title, "Blue \xC3\xA9");
    EXPECT_EQ(request->tree, "[Tree1]\r\n(var[0]);\r\n");
    EXPECT_EQ(request->palette, Palette::bands);
    EXPECT_EQ(request->parent, 7);
    EXPECT_EQ(request->session, "keys");

    const auto bare = readPublishRequest(body(", \"title\": \"t\", \"parent\": null, \"session\": null"));
    ASSERT_TRUE(std::holds_alternative<PublishRequest>(bare));
    EXPECT_FALSE(std::get<PublishRequest>(bare).parent);
    EXPECT_FALSE(std::get<PublishRequest>(bare).session);
}

TEST(PublishRequest, RefusesEachFaultWithItsStatus) {
    struct Case {
        const char* label;
        std::string body;
        int status;
    };
    const std::string title80(80, 'a');
    // Something too large gives 413 and the other faults give 400. The tab and DEL are JSON
    // escapes, so the JSON itself is valid and the title is what gets refused.
    // 18446744073709551615 is the largest unsigned 64-bit number, which a plain conversion to a
    // signed id would turn into -1. The body of spaces is not valid JSON either, yet its size
    // decides the status.
    const Case cases[] = {
        {"not JSON", "{\"title\":", 400},
        {"an array", "[]", 400},
        {"no title", body(""), 400},
        {"a title of spaces", body(", \"title\": \"   \""), 400},
        {"a tab in the title", body(", \"title\": \"a\\tb\""), 400},
        {"a DEL in the title", body(", \"title\": \"a\\u007fb\""), 400},
        {"81 characters", body(", \"title\": \"" + title80 + "b\""), 413},
        {"an unknown field", body(", \"title\": \"t\", \"colour\": 1"), 400},
        {"a parent of 0", body(", \"title\": \"t\", \"parent\": 0"), 400},
        {"a fractional parent", body(", \"title\": \"t\", \"parent\": 1.5"), 400},
        {"a parent past 63 bits", body(", \"title\": \"t\", \"parent\": 18446744073709551615"), 400},
        {"a session that is a number", body(", \"title\": \"t\", \"session\": 3"), 400},
        {"a session past 256 KB", body(", \"title\": \"t\", \"session\": \"" + std::string(256 * 1024 + 1, 'k') + "\""),
         413},
        {"a tree past 64 KB",
         "{\"title\": \"t\", \"palette\": \"grey\", \"tree\": \"" + std::string(64 * 1024 + 1, '(') + "\"}", 413},
        {"a body past 512 KB", std::string(512 * 1024 + 1, ' '), 413},
        {"an unknown palette", "{\"title\": \"t\", \"tree\": \"x\", \"palette\": \"sepia\"}", 400},
    };
    for (const Case& c : cases) {
        const auto read = readPublishRequest(c.body);
        const auto* error = std::get_if<ClientError>(&read);
        ASSERT_NE(error, nullptr) << c.label;
        EXPECT_EQ(error->status, c.status) << c.label << ": " << error->message;
        EXPECT_FALSE(error->message.empty()) << c.label;
    }
    // The bounds themselves are allowed.
    EXPECT_TRUE(std::holds_alternative<PublishRequest>(readPublishRequest(body(", \"title\": \"" + title80 + "\""))));
}

TEST(Utf8Characters, CountsCharactersAndRefusesBadSequences) {
    struct Case {
        std::string text;
        std::optional<std::size_t> characters;
    };
    // The count is of code points, not bytes: the third row has five bytes and three characters.
    // Empty text counts 0, which is not the same as no value.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"\xE2\x82\xAC", 1},
        {"\xF0\x9F\x8E\xA8", 1},
        {"\xC3", std::nullopt},              // Cut short.
        {"\xC0\xAF", std::nullopt},          // An overlong "/".
        {"\xED\xA0\x80", std::nullopt},      // A surrogate.
        {"\xF4\x90\x80\x80", std::nullopt},  // Past U+10FFFF.
        {"\x80", std::nullopt},              // A continuation alone.
        {"\xFF", std::nullopt},
    };
    // PrintToString escapes the bytes, so a malformed sequence stays readable in the failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(utf8Characters(c.text), c.characters) << testing::PrintToString(c.text);
}

}  // namespace
