#pragma once

struct Workspace;

// Writes the selected tree to fileName + ".pt": "[Tree<n>]" and the expression's file form followed
// by ";", each line ended by CR LF. An existing file is emptied first. A file that cannot be written
// is silently not written; the result says whether the file could be opened, for the status line.
bool writeTreeFile(Workspace& workspace);
