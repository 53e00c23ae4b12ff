#include "workspace/picture_export.h"

#include <limits>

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

namespace {

// How many numbered names one W tries at most before it gives up on the image.
constexpr std::int32_t kMaxNumberedNames = 10000;

// Opens fileName.tga or, when it cannot be created, the first numbered name that is free: while the
// name tried is taken by something from before, the counter goes on to the next number. Any other
// failure (a read-only folder) ends the search at once. Leaves the last name tried in fileName and
// filePath.
std::unique_ptr<OutputFile> createImage(Workspace& workspace) {
    FileSystem& files = *platform().files;
    workspace.filePath = workspace.fileName + ".tga";
    std::unique_ptr<OutputFile> image = files.createNewBinary(workspace.filePath);
    for (std::int32_t tried = 0; !image->isOpen() && tried < kMaxNumberedNames; ++tried) {
        if (workspace.imageCounter == std::numeric_limits<std::int32_t>::max()) break;
        if (tried > 0 && !files.exists(workspace.filePath)) break;
        workspace.fileName = numberedFileName(workspace.fileName, workspace.imageCounter);
        workspace.filePath = workspace.fileName + ".tga";
        image = files.createNewBinary(workspace.filePath);
        ++workspace.imageCounter;
    }
    return image;
}

}  // namespace

void writeTargaFile(Workspace& workspace) {
    std::unique_ptr<OutputFile> image = createImage(workspace);
    const bool imageOpened = image->isOpen();
    writeTargaImage(workspace.tree(workspace.selected), *image);
    image.reset();
    workspace.written.emplace();
    if (imageOpened) workspace.written->push_back(workspace.filePath);
    // A tree file beside an image from before would no longer match it.
    if (!imageOpened && platform().files->exists(workspace.filePath)) return;
    if (writeTreeFile(workspace)) workspace.written->push_back(workspace.filePath);
}
