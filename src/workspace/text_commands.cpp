#include "workspace/text_commands.h"

#include "platform/platform.h"
#include "workspace/command_table.h"
#include "workspace/picture_export.h"
#include "workspace/prompts.h"
#include "workspace/workspace.h"

namespace {

void printLines(Console& console, std::initializer_list<const char*> lines) {
    for (const char* line : lines) console.write(line);
}

void chooseFileName(Workspace& workspace) {
    Console& console = workspace.platform.console;
    console.write("Enter the filename.\n");
    console.flush();
    workspace.fileName = awaitWord(workspace, kMaxFileNameLength);
    console.write("You selected '");
    console.write(workspace.fileName);
    console.write("' as a filename.\n");
}

void choosePalette(Workspace& workspace) {
    printLines(workspace.platform.console, {"\nPalettes\n", "(G)rey scale\n", "(4) colors\n", "(R)gb\n"});
    const std::optional<Palette> chosen = menuChoice(kPaletteKeys, awaitKey(workspace, menuPrompt(Menu::palette)));
    if (chosen) workspace.paletteKind = *chosen;
}

void chooseMutationType(Workspace& workspace) {
    printLines(workspace.platform.console,
               {"\nMutation Types\n", "(P)oint Mutation\n", "(A)dd mutation\n", "(S)ubtract mutation\n",
                "(R)andom mutation\n", "(G)enerate 8 mutations\n"});
    const std::optional<MutationType> chosen =
        menuChoice(kMutationKeys, awaitKey(workspace, menuPrompt(Menu::mutationType)));
    if (chosen) workspace.mutationType = *chosen;
}

}  // namespace

void displayTree(Workspace& workspace) {
    Console& console = workspace.platform.console;
    console.write("Tree #");
    console.writeNumber(workspace.selected);
    console.write(":");
    console.endLine();
    workspace.tree(workspace.selected).root->print(console);
    console.endLine();
    console.write("Press any key.");
    console.endLine();
    awaitKey(workspace, goOnPrompt());
}

void showOptions(Workspace& workspace) {
    printLines(workspace.platform.console, {"\nOptions\n", "(P)alette\n", "(F)ile name\n", "m(U)tate type\n"});
    const std::optional<OptionChoice> chosen = menuChoice(kOptionKeys, awaitKey(workspace, menuPrompt(Menu::options)));
    if (!chosen) return;
    switch (*chosen) {
        case OptionChoice::fileName: chooseFileName(workspace); return;
        case OptionChoice::palette: choosePalette(workspace); return;
        case OptionChoice::mutationType: chooseMutationType(workspace); return;
    }
}
