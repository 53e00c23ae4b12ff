#include "platform/web/page_controls.h"

#include <gtest/gtest.h>

using pageControls::Screen;

namespace {

// The text screen after the program printed these lines, as the console prints them.
TextScreen screenAfter(std::string_view printed) {
    TextScreen screen;
    screen.write(printed);
    return screen;
}

constexpr std::string_view kTextMenu =
    "\nText Menu\n---- ----\nChange to (G)raphics Mode\n(N)ew Trees\nNew (R)andom seed\n(O)ptions\n"
    "(D)isplay Tree(s)\n(W)rite out tree to file\n(M)utate Tree\n(Q)uit\n";

}  // namespace

TEST(PageControls, TheScreenIsWhatTheProgramWaitsFor) {
    struct Case {
        std::string printed;
        bool graphics, autoEvolving;
        Screen screen;
    };
    const std::string menu(kTextMenu);
    const Case cases[] = {
        {"\nWelcome to Zorvane!\nPress any key to continue", false, false, Screen::anyKey},
        {menu, false, false, Screen::textMenu},
        {menu + "\nOptions\n(P)alette\n(F)ile name\nm(U)tate type\n", false, false, Screen::optionsMenu},
        {menu + "\nPalettes\n(G)rey scale\n(4) colors\n(R)gb\n", false, false, Screen::paletteMenu},
        {menu + "\nMutation Types\n(P)oint Mutation\n(A)dd mutation\n(S)ubtract mutation\n(R)andom mutation\n"
                "(G)enerate 8 mutations\n",
         false, false, Screen::mutationMenu},
        {menu + "\nOptions\n(P)alette\n(F)ile name\nm(U)tate type\nEnter the filename.\n", false, false,
         Screen::fileName},
        {menu + "Enter the filename.\nbre", false, false, Screen::fileName},
        {menu + "Tree #3:\n((X+3))\nPress any key.\n", false, false, Screen::anyKey},
        {menu, true, false, Screen::graphics},
        {menu, true, true, Screen::autoEvolving},
    };
    for (const Case& c : cases) {
        Status status;
        status.graphics = c.graphics;
        status.autoEvolving = c.autoEvolving;
        EXPECT_EQ(pageControls::screenOf(status, screenAfter(c.printed)), c.screen) << c.printed;
    }
}
