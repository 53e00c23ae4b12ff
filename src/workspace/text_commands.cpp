#include "workspace/text_commands.h"

#include "platform/platform.h"
#include "workspace/command_table.h"
#include "workspace/picture_export.h"
#include "workspace/workspace.h"

namespace {

void printLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) console().write(line);
}

void chooseFileName(Workspace& workspace) {
    console().write("Enter the filename.\n");
    console().flush();
    workspace.fileName = platform().keyboard->readWord(kMaxFileNameLength);
    console().write("You selected '");
    console().write(workspace.fileName);
    console().write("' as a filename.\n");
}

void choosePalette(Workspace& workspace) {
    printLines({"\nPalettes\n", "(G)rey scale\n", "(4) colors\n", "(R)gb\n"});
    const std::optional<Palette> chosen = menuChoice(kPaletteKeys, platform().keyboard->waitKey());
    if (chosen) workspace.paletteKind = *chosen;
}

void chooseMutationType(Workspace& workspace) {
    printLines({"\nMutation Types\n", "(P)oint Mutation\n", "(A)dd mutation\n", "(S)ubtract mutation\n",
                "(R)andom mutation\n", "(G)enerate 8 mutations\n"});
    const std::optional<MutationType> chosen = menuChoice(kMutationKeys, platform().keyboard->waitKey());
    if (chosen) workspace.mutationType = *chosen;
}

}  // namespace

void displayTree(Workspace& workspace) {
    console().write("Tree #");
    console().writeNumber(workspace.selected);
    console().write(":");
    console().endLine();
    workspace.tree(workspace.selected).root->print();
    console().endLine();
    console().write("Press any key.");
    console().endLine();
    platform().keyboard->waitKey();
}

void showOptions(Workspace& workspace) {
    printLines({"\nOptions\n", "(P)alette\n", "(F)ile name\n", "m(U)tate type\n"});
    const std::optional<OptionChoice> chosen = menuChoice(kOptionKeys, platform().keyboard->waitKey());
    if (!chosen) return;
    switch (*chosen) {
        case OptionChoice::fileName: chooseFileName(workspace); return;
        case OptionChoice::palette: choosePalette(workspace); return;
        case OptionChoice::mutationType: chooseMutationType(workspace); return;
    }
}
