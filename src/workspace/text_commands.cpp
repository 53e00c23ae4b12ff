#include "workspace/text_commands.h"

#include "platform/platform.h"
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
    switch (platform().keyboard->waitKey()) {
        case '4': workspace.paletteKind = 1; break;
        case 'G':
        case 'g': workspace.paletteKind = 2; break;
        case 'R':
        case 'r': workspace.paletteKind = 3; break;
        default: break;
    }
}

void chooseMutationType(Workspace& workspace) {
    printLines({"\nMutation Types\n", "(P)oint Mutation\n", "(A)dd mutation\n", "(S)ubtract mutation\n",
                "(R)andom mutation\n", "(G)enerate 8 mutations\n"});
    switch (platform().keyboard->waitKey()) {
        case 'P':
        case 'p': workspace.mutationType = 2; break;
        case 'A':
        case 'a': workspace.mutationType = 3; break;
        case 'S':
        case 's': workspace.mutationType = 4; break;
        case 'R':
        case 'r': workspace.mutationType = 1; break;
        case 'G':
        case 'g': workspace.mutationType = 0; break;
        default: break;
    }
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
    switch (platform().keyboard->waitKey()) {
        case 'F':
        case 'f': chooseFileName(workspace); break;
        case 'P':
        case 'p': choosePalette(workspace); break;
        case 'U':
        case 'u': chooseMutationType(workspace); break;
        default: break;
    }
}
