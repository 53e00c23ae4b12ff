#include "platform/scripted/memory_files.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;

class MemoryFile final : public OutputFile {
public:
    MemoryFile(std::string* contents, std::size_t& count) : bytes(contents), written(count) {}
    bool isOpen() const override { return true; }
    void write(std::string_view more) override {
        if (bytes != nullptr) bytes->append(more);
        written += more.size();
    }
    void flush() override {}

private:
    std::string* bytes;  // Null where no contents are kept.
    std::size_t& written;
};

}  // namespace

std::unique_ptr<OutputFile> MemoryFileSystem::createText(const std::string& name) { return open(name, false); }

std::unique_ptr<OutputFile> MemoryFileSystem::createNewBinary(const std::string& name) { return open(name, true); }

std::unique_ptr<OutputFile> MemoryFileSystem::open(const std::string& name, bool exclusive) {
    if (name.size() > kMaxNameLength || name.find('\0') != std::string::npos) return std::make_unique<ClosedFile>();
    if (exclusive && files.count(name) != 0) return std::make_unique<ClosedFile>();
    std::string& bytes = files[name];
    bytes.clear();
    return std::make_unique<MemoryFile>(keepsContents ? &bytes : nullptr, written);
}
