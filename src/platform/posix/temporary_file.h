#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/exit_hooks.h"
#include "platform/files.h"

// "dir/.NAME.XXXXXX" for "dir/NAME", the pattern of its temporary file's name: NAME is cut (at a character's start) so
// that the temporary's name stays within maxNameLength bytes whenever NAME does.
std::string temporaryPatternFor(const std::string& target, std::size_t maxNameLength);

// A file written under a temporary name beside the name it is meant for, so that it appears under
// that name whole or not at all. Writes are buffered; the first failure is kept and later writes are
// ignored. Until it has its name the file is removed when this goes, and on every way out of the
// program (an exit hook). It gets the permission bits 0644, less the umask.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Created, and not yet placed.
    bool isOpen() const { return !temporaryPath.empty(); }
    void write(std::string_view bytes);
    void flush();

    // Writes what is buffered and closes the file (once), then renames it to target, replacing
    // whatever has that name. When something does, the file is synced to the disk first, so that a
    // crash soon after cannot leave an empty file where the old one was whole.
    FileResult replace(const std::string& target);
    // The same, but only when nothing has target's name: taken when something does, and the file
    // stays for another name. A new name has no old contents to lose, so the file is not synced:
    // a crash soon after can cost the new file, never an old one. Where the file system
    // cannot rename without replacing, a hard link takes the name; where it has no hard links
    // either, an empty file claims it and the rename replaces that.
    FileResult claim(const std::string& target);

    // The system's text for the first failure, such as "No space left on device"; empty while none.
    const std::string& error() const { return failure; }

private:
    bool finish(bool sync);
    void fail(int number);
    FileResult notPlaced(const std::string& target, int number);
    void placed();

    int descriptor = -1;
    bool created = false;  // Whether the failure, if any, came after the file was made.
    std::string temporaryPath;
    std::string buffer;
    std::string failure;
    ExitHookId removal = -1;
};
