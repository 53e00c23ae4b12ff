#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

class PosixFile final : public OutputFile {
public:
    PosixFile(int openDescriptor, bool isText) : descriptor(openDescriptor), text(isText) {
        buffer.reserve(kBufferSize);
    }
    ~PosixFile() override {
        flush();
        if (descriptor >= 0) ::close(descriptor);
    }

    bool isOpen() const override { return descriptor >= 0; }

    // A text stream writes every line end as CR LF; a binary one takes the bytes whole.
    void write(std::string_view bytes) override {
        if (descriptor < 0) return;
        if (!text) {
            buffer.append(bytes);
        } else {
            for (const char c : bytes) {
                if (c == '\n') buffer.push_back('\r');
                buffer.push_back(c);
            }
        }
        if (buffer.size() >= kBufferSize) flush();
    }

    // Errors (a full disk) are not reported: the file is left as far as it got.
    void flush() override {
        std::size_t done = 0;
        while (descriptor >= 0 && done < buffer.size()) {
            const ssize_t n = ::write(descriptor, buffer.data() + done, buffer.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        buffer.clear();
    }

private:
    int descriptor;
    bool text;
    std::string buffer;
};

// O_NOFOLLOW: a symbolic link in the last place of the name fails to open instead of leading the
// write elsewhere. (O_EXCL never follows one anyway.)
int openFile(const std::string& path, int flags) {
    if (path.find('\0') != std::string::npos) return -1;
    return ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

std::string PosixFileSystem::pathOf(const std::string& name) const {
    if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
    return folder + "/" + name;
}

std::unique_ptr<OutputFile> PosixFileSystem::createText(const std::string& name) {
    return std::make_unique<PosixFile>(openFile(pathOf(name), O_TRUNC), true);
}

std::unique_ptr<OutputFile> PosixFileSystem::createNewBinary(const std::string& name) {
    return std::make_unique<PosixFile>(openFile(pathOf(name), O_EXCL), false);
}

bool PosixFileSystem::exists(const std::string& name) {
    const std::string path = pathOf(name);
    struct stat status {};
    return path.find('\0') == std::string::npos && ::lstat(path.c_str(), &status) == 0;
}
