#pragma once

struct Workspace;

// D in text mode: prints the selected tree as an expression and waits for a key.
void displayTree(Workspace& workspace);
// O: the options menu, with its file-name, palette and mutation-type choices, each one key deep.
void showOptions(Workspace& workspace);
