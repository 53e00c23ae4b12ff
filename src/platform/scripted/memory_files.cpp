#include "platform/scripted/memory_files.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;

class MemoryFile final : public OutputFile {
public:
    explicit MemoryFile(std::string& written) : bytes(written) {}
    bool isOpen() const override { return true; }
    void write(std::string_view more) override { bytes.append(more); }
    void flush() override {}

private:
    std::string& bytes;
};

}  // namespace

std::unique_ptr<OutputFile> MemoryFileSystem::createText(const std::string& name) { return open(name, false); }

std::unique_ptr<OutputFile> MemoryFileSystem::createNewBinary(const std::string& name) { return open(name, true); }

std::unique_ptr<OutputFile> MemoryFileSystem::open(const std::string& name, bool exclusive) {
    if (name.size() > kMaxNameLength || name.find('\0') != std::string::npos) return std::make_unique<ClosedFile>();
    if (exclusive && files.count(name) != 0) return std::make_unique<ClosedFile>();
    std::string& bytes = files[name];
    bytes.clear();
    return std::make_unique<MemoryFile>(bytes);
}
