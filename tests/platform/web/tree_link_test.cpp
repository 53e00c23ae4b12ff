#include "platform/web/tree_link.h"

#include <gtest/gtest.h>

TEST(TreeLink, CarriesEveryByteInUrlSafeCharacters) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte.push_back(static_cast<char>(byte));
    for (const std::string& text : {std::string("[Tree5]\r\n((var[0]+3));\r\n"), std::string("a"), std::string("ab"),
                                    std::string("abc"), std::string(), everyByte}) {
        const std::string fragment = treeLink::fragmentOf(text);
        ASSERT_EQ(fragment.rfind("tree=", 0), 0u) << fragment;
        for (const char c : fragment.substr(5)) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << fragment;
        }
        const treeLink::Decoded decoded = treeLink::decode(std::string("#").append(fragment));
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.treeFile, text);
        EXPECT_EQ(treeLink::decode(fragment).treeFile, text) << "without the #";
    }
    EXPECT_EQ(treeLink::fragmentOf("[Tree1]"), "tree=W1RyZWUxXQ");
}

// A link cut short gives the bytes it still holds whole, so the reader of tree files says where it
// stops; a character from outside the alphabet or another fragment is no tree.
TEST(TreeLink, ShortLinksGiveTheirWholeBytesAndDamagedOnesAnError) {
    const std::string text = "[Tree1]\r\n((var[0]*var[1]));\r\n";
    const std::string fragment = treeLink::fragmentOf(text);
    for (std::size_t cut = 1; cut <= 4; ++cut) {
        const std::string shortened = fragment.substr(0, fragment.size() - cut);
        const std::size_t kept = (shortened.size() - 5) * 6 / 8;
        const treeLink::Decoded decoded = treeLink::decode(shortened);
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.treeFile, text.substr(0, kept)) << "cut " << cut;
        EXPECT_LT(decoded.treeFile.size(), text.size());
    }
    EXPECT_NE(treeLink::decode("#tree=W1Ry+ZWUxXQ").error.find("character 10"), std::string::npos);
    EXPECT_NE(treeLink::decode("#tree=W1Ry=").error, "");
    EXPECT_NE(treeLink::decode("#picture=W1RyZWUxXQ").error, "");
    EXPECT_NE(treeLink::decode("").error, "");
}
