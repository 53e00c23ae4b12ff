#include "render/tree_input.h"

#include <gtest/gtest.h>

// Only what cannot be a tree file is told apart; text that is no tree is left to the parser, which
// says where it goes wrong.
TEST(TreeInput, EmptyAndBinaryFilesAreToldApartFromText) {
    const struct Case {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"", "empty file"},
        {" \r\n\t\v\f", "empty file"},
        {"[Tree1]\r\n((var[0]*var[1]));\r\n", ""},
        {"(X+", ""},
        {"caf\xc3\xa9", ""},
        {std::string("(X)\0", 4), "not a tree file (binary)"},
        {"\x89PNG\r\n\x1a\n", "not a tree file (binary)"},
        {"(X)\x7f", "not a tree file (binary)"},
        {"\x1b[2J", "not a tree file (binary)"},
    };
    for (const Case& c : cases) EXPECT_EQ(notATreeFile(c.bytes), c.why) << "'" << c.bytes << "'";
}
