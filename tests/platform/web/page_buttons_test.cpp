#include "platform/web/page_buttons.h"

#include <gtest/gtest.h>

using pageControls::Screen;

// Each button sends its key as a keydown names it and is labelled key first, as the status line
// names the keys; the digits come as a keypad.
TEST(PageButtons, SendTheirKeyAndAreLabelledKeyFirst) {
    EXPECT_EQ(pageButtons::buttonsFor(Screen::graphics, 1),
              "p\tP\tgrid\nd\tD\tfull\n7\t7\n8\t8\n9\t9\n4\t4\n5\t5\n6\t6\n1\t1\n2\t2\n3\t3\nm\tM\tmutate\n"
              "a\tA\tauto\nw\tW\texport\nt\tT\ttext\nq\tQ\tquit\nn\tN\tnew\nr\tR\tseed\n");
    EXPECT_NE(pageButtons::buttonsFor(Screen::graphics, 0).find("m\tM\tbreed\n"), std::string::npos);
    for (const char* key :
         {"g\tG\t", "d\tD\t", "o\tO\t", "w\tW\t", "n\tN\t", "r\tR\t", "m\tM\tbreed\n", "q\tQ\t", "5\t5\n"})
        EXPECT_NE(pageButtons::buttonsFor(Screen::textMenu, 0).find(key), std::string::npos) << key;
    EXPECT_EQ(pageButtons::buttonsFor(Screen::textMenu, 0).find("p\tP"), std::string::npos);
    EXPECT_EQ(pageButtons::buttonsFor(Screen::optionsMenu, 1), "p\tP\tpalette\nf\tF\tfile name\nu\tU\tmutation\n");
    const std::string mutations = pageButtons::buttonsFor(Screen::mutationMenu, 1);
    for (const char* key : {"p\tP\t", "a\tA\t", "s\tS\t", "r\tR\t", "g\tG\tbreed\n"})
        EXPECT_NE(mutations.find(key), std::string::npos) << key << " in " << mutations;
    EXPECT_EQ(pageButtons::buttonsFor(Screen::fileName, 1), "Enter\tEnter\tuse the name\n");
}

// The help's table names each screen's keys as its buttons do.
TEST(PageButtons, TheKeysTableNamesEveryScreensButtons) {
    const std::string table = pageButtons::keysTable();
    EXPECT_NE(table.find("= Graphics mode\nP\tgrid\nD\tfull\n1-9\tselect\nM\tmutate\n"), std::string::npos) << table;
    EXPECT_NE(table.find("= Palettes (O, P)\nG\tgrey\n4\t"), std::string::npos) << table;
    EXPECT_NE(table.find("= Mutation types (O, U)\nP\t"), std::string::npos) << table;
}
