#include "workspace/tree_file.h"

#include "platform/platform.h"
#include "workspace/workspace.h"

bool writeTreeFile(Workspace& workspace) {
    workspace.filePath = workspace.fileName + ".pt";
    const std::unique_ptr<OutputFile> file = platform().files->createText(workspace.filePath);
    file->write("[Tree");
    file->writeNumber(workspace.selected);
    file->write("]");
    file->endLine();
    workspace.tree(workspace.selected).root->write(*file);
    file->write(";");
    file->endLine();
    return file->isOpen();
}
