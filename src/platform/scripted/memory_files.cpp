#include "platform/scripted/memory_files.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;

bool nameFits(const std::string& name) { return name.size() <= kMaxNameLength && name.find('\0') == std::string::npos; }

class MemoryFile final : public NewFile {
public:
    MemoryFile(std::map<std::string, std::string>& fileSystem, bool keepContents, std::size_t& count)
        : files(fileSystem), keepsContents(keepContents), written(count) {}
    bool isOpen() const override { return !placed; }
    void write(std::string_view more) override {
        if (placed) return;
        if (keepsContents) bytes.append(more);
        written += more.size();
    }
    void flush() override {}

    FileResult place(const std::string& name, Placement how) override {
        if (placed) return {FileResult::Kind::refused, "Already written"};
        if (!nameFits(name)) return {FileResult::Kind::refused, "File name too long"};
        if (how == Placement::claim && files.count(name) != 0) return {FileResult::Kind::taken, "File exists"};
        files[name] = std::move(bytes);
        placed = true;
        return {FileResult::Kind::written, {}};
    }

private:
    std::map<std::string, std::string>& files;
    bool keepsContents;
    std::size_t& written;
    std::string bytes;
    bool placed = false;
};

}  // namespace

std::unique_ptr<NewFile> MemoryFileSystem::create(const std::string& name, FileKind) {
    if (!nameFits(name)) return std::make_unique<RefusedFile>("File name too long");
    return std::make_unique<MemoryFile>(files, keepsContents, written);
}
