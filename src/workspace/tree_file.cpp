#include "workspace/tree_file.h"

#include "workspace/workspace.h"

FileResult writeTreeFile(Workspace& workspace) {
    workspace.filePath = workspace.fileName + ".pt";
    const std::unique_ptr<NewFile> file = workspace.platform.files.create(workspace.filePath, FileKind::text);
    file->write("[Tree");
    file->writeNumber(workspace.selected);
    file->write("]");
    file->endLine();
    workspace.tree(workspace.selected).root->write(*file);
    file->write(";");
    file->endLine();
    return file->place(workspace.filePath, Placement::replace);
}

WrittenFile writtenFile(const std::string& name, const FileResult& result) {
    if (result.kind == FileResult::Kind::written) return {name, {}};
    return {name, result.error.empty() ? "not written" : result.error};
}
