#pragma once

#include <string>

#include "platform/files.h"

struct Workspace;
struct WrittenFile;

// Writes the selected tree to fileName + ".pt": "[Tree<n>]" and the expression's file form followed
// by ";", each line ended by CR LF. The file is written whole beside the name and then replaces what
// had the name, so a failed write leaves an earlier file as it was. Nothing is printed; the result
// says whether the file was written, or why not, for the status line.
FileResult writeTreeFile(Workspace& workspace);

// What the status line says of a file written under name with that result.
WrittenFile writtenFile(const std::string& name, const FileResult& result);
