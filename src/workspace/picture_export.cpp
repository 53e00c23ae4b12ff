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

// Gives the written image the name fileName.tga or, when that cannot be created, the first numbered
// name that is free: while the name tried is taken by something from before, the counter goes on to
// the next number. Any other failure of a name (a read-only folder) ends the search at once, after
// the one numbered retry that a failed first name always gets; an image whose bytes could not be
// written takes no name and ends the search too. Leaves the last name tried in fileName and
// filePath.
FileResult placeImage(Workspace& workspace, NewFile& image) {
    workspace.filePath = workspace.fileName + ".tga";
    FileResult result = image.place(workspace.filePath, Placement::claim);
    for (std::int32_t tried = 0; result.kind != FileResult::Kind::written && tried < kMaxNumberedNames; ++tried) {
        if (workspace.imageCounter == std::numeric_limits<std::int32_t>::max()) break;
        if (result.kind == FileResult::Kind::failed) break;
        if (tried > 0 && result.kind != FileResult::Kind::taken) break;
        workspace.fileName = numberedFileName(workspace.fileName, workspace.imageCounter);
        workspace.filePath = workspace.fileName + ".tga";
        result = image.place(workspace.filePath, Placement::claim);
        ++workspace.imageCounter;
    }
    return result;
}

}  // namespace

void writeTargaFile(Workspace& workspace) {
    FileSystem& files = workspace.platform.files;
    std::unique_ptr<NewFile> image = files.create(workspace.fileName + ".tga", FileKind::binary);
    writeTargaImage(workspace.tree(workspace.selected), *image, workspace.video);
    const FileResult placed = placeImage(workspace, *image);
    image.reset();
    workspace.written.emplace();
    workspace.written->push_back(writtenFile(workspace.filePath, placed));
    // A tree file beside an image from before would no longer match it.
    if (placed.kind != FileResult::Kind::written && files.exists(workspace.filePath)) return;
    const FileResult tree = writeTreeFile(workspace);
    workspace.written->push_back(writtenFile(workspace.filePath, tree));
}
