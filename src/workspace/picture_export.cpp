#include "workspace/picture_export.h"

#include "picture/targa.h"
#include "platform/platform.h"
#include "workspace/tree_file.h"
#include "workspace/workspace.h"

std::string numberedFileName(const std::string& name, std::int32_t counter) {
    const std::string number = std::to_string(counter);
    const std::int32_t previous = counter - 1;
    const std::size_t replaced = previous < 1000 ? std::to_string(previous).size() : 0;
    std::size_t kept = name.size() > replaced ? name.size() - replaced : 0;
    if (kept + number.size() > kMaxFileNameLength) kept = kMaxFileNameLength - number.size();
    return name.substr(0, kept) + number;
}

void writeTargaFile(Workspace& workspace) {
    workspace.filePath = workspace.fileName + ".tga";
    std::unique_ptr<OutputFile> image = platform().files->createNewBinary(workspace.filePath);
    if (!image->isOpen()) {
        workspace.fileName = numberedFileName(workspace.fileName, workspace.imageCounter);
        workspace.filePath = workspace.fileName + ".tga";
        image = platform().files->createNewBinary(workspace.filePath);
        ++workspace.imageCounter;
    }
    const bool imageOpened = image->isOpen();
    writeTargaImage(workspace.tree(workspace.selected), *image);
    image.reset();
    workspace.written.emplace();
    if (imageOpened) workspace.written->push_back(workspace.filePath);
    if (writeTreeFile(workspace)) workspace.written->push_back(workspace.filePath);
}
