#include "platform/posix/posix_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/temporary_file.h"

namespace {

std::string pathIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
    return folder + "/" + name;
}

class PosixFile final : public NewFile {
public:
    PosixFile(const std::string& baseFolder, const std::string& name, bool isText)
        : file(pathIn(baseFolder, name)), text(isText), folder(baseFolder) {}

    bool isOpen() const override { return file.isOpen(); }

    // A text stream writes every line end as CR LF; a binary one takes the bytes whole.
    void write(std::string_view bytes) override {
        if (!text) {
            file.write(bytes);
            return;
        }
        std::size_t start = 0;
        for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start)) {
            file.write(bytes.substr(start, end - start));
            file.write("\r\n");
            start = end + 1;
        }
        file.write(bytes.substr(start));
    }

    void flush() override { file.flush(); }

    // A symbolic link is not replaced: a link that someone made is theirs, and the program never
    // follows one either.
    FileResult place(const std::string& name, Placement how) override {
        const std::string path = pathIn(folder, name);
        if (path.find('\0') != std::string::npos) return {FileResult::Kind::refused, std::strerror(ENOENT)};
        switch (how) {
            case Placement::claim: return file.claim(path);
            case Placement::replace: {
                struct stat status {};
                if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
                    return {FileResult::Kind::refused, std::strerror(ELOOP)};
                return file.replace(path);
            }
        }
        return {FileResult::Kind::refused, std::strerror(EINVAL)};
    }

private:
    TemporaryFile file;
    bool text;
    std::string folder;
};

}  // namespace

std::unique_ptr<NewFile> PosixFileSystem::create(const std::string& name, FileKind kind) {
    return std::make_unique<PosixFile>(folder, name, kind == FileKind::text);
}

bool PosixFileSystem::exists(const std::string& name) {
    const std::string path = pathIn(folder, name);
    struct stat status {};
    return path.find('\0') == std::string::npos && ::lstat(path.c_str(), &status) == 0;
}
