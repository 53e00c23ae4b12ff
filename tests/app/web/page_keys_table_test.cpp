#include "app/web/page_keys_table.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

// The help's table names each prompt's keys as its buttons do, under a title that names the keys
// that lead to it.
TEST(PageKeysTable, NamesEveryPromptsKeys) {
    const std::string table = pageKeysTable();
    for (const char* part : {
             "= Text menu\n1-9\tselect\nM\tmutate\nQ\tquit\n",
             "= Graphics mode\nP\tgrid\nD\tfull\n1-9\tselect\nM\tmutate\n",
             "= Options (O)\nP\tpalette\nF\tfile name\nU\tmutation\n",
             "= Palettes (O, P)\nG\tgrey\n4\tbands\nR\tcube\n",
             "= Mutation types (O, U)\nP\tpoint\n",
             "= File name (O, F)\nEnter\tuse the name\n",
             "= Evolving (A)\nSpace\tstop\n",
             "= The banner, a shown tree\nSpace\tgo on\n",
         }) {
        EXPECT_NE(table.find(part), std::string::npos) << part << "in\n" << table;
    }
}

// Every line is a title or a key with its word, and no title comes twice.
TEST(PageKeysTable, EveryLineIsATitleOrAKeyAndItsWord) {
    std::istringstream lines(pageKeysTable());
    std::set<std::string> titles;
    std::size_t keys = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("= ", 0) == 0) {
            EXPECT_TRUE(titles.insert(line).second) << line;
            continue;
        }
        ++keys;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(tab, 0u) << line;
        EXPECT_LT(tab + 1, line.size()) << line;
        EXPECT_EQ(line.find('\t', tab + 1), std::string::npos) << line;
    }
    EXPECT_EQ(titles.size(), 8u);
    EXPECT_GT(keys, titles.size());
}
