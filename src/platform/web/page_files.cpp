#include "platform/web/page_files.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/web/tree_link.h"

namespace {

// The file's bytes go to the page as a download, with, for a tree file, the address that shows it.
EM_JS(void, offerDownload, (const char* name, const char* bytes, std::size_t size, const char* link),
      { Module.page.fileFinished(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(link)); });

// The contents of a file that the program has just closed.
std::string contentsOf(const std::string& name) {
    std::string contents;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return contents;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) contents.append(buffer, got);
    std::fclose(file);
    return contents;
}

bool isTreeFile(const std::string& name) { return name.size() > 3 && name.ends_with(".pt"); }

// A file that is handed over once it is written under its name.
class OfferedFile final : public NewFile {
public:
    OfferedFile(std::unique_ptr<NewFile> file, PageFileSystem& owner) : written(std::move(file)), files(owner) {}

    bool isOpen() const override { return written->isOpen(); }
    void write(std::string_view bytes) override { written->write(bytes); }
    void flush() override { written->flush(); }
    FileResult place(const std::string& name, Placement how) override {
        if (how == Placement::claim && files.handedOverAlready(name)) return {FileResult::Kind::taken, "File exists"};
        FileResult result = written->place(name, how);
        if (result.kind == FileResult::Kind::written) files.handOver(name);
        return result;
    }

private:
    std::unique_ptr<NewFile> written;
    PageFileSystem& files;
};

}  // namespace

std::unique_ptr<NewFile> PageFileSystem::create(const std::string& name, FileKind kind) {
    return std::make_unique<OfferedFile>(files.create(name, kind), *this);
}

void PageFileSystem::handOver(const std::string& name) {
    const std::string contents = contentsOf(name);
    const std::string link = isTreeFile(name) ? treeLink::fragmentOf(contents) : std::string();
    offerDownload(name.c_str(), contents.data(), contents.size(), link.c_str());
    std::remove(name.c_str());
    handedOver.insert(name);
}
