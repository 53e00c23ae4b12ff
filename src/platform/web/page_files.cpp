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

// A file that is handed over when it is closed, complete, if it could be opened at all.
class OfferedFile final : public OutputFile {
public:
    OfferedFile(std::unique_ptr<OutputFile> file, std::string fileName, PageFileSystem& owner)
        : written(std::move(file)), name(std::move(fileName)), files(owner) {}
    ~OfferedFile() override {
        const bool opened = written->isOpen();
        written.reset();
        if (opened) files.handOver(name);
    }

    bool isOpen() const override { return written->isOpen(); }
    void write(std::string_view bytes) override { written->write(bytes); }
    void flush() override { written->flush(); }

private:
    std::unique_ptr<OutputFile> written;
    std::string name;
    PageFileSystem& files;
};

}  // namespace

std::unique_ptr<OutputFile> PageFileSystem::createText(const std::string& name) {
    return std::make_unique<OfferedFile>(files.createText(name), name, *this);
}

std::unique_ptr<OutputFile> PageFileSystem::createNewBinary(const std::string& name) {
    if (handedOver.contains(name)) return std::make_unique<ClosedFile>();
    return std::make_unique<OfferedFile>(files.createNewBinary(name), name, *this);
}

void PageFileSystem::handOver(const std::string& name) {
    const std::string contents = contentsOf(name);
    const std::string link = isTreeFile(name) ? treeLink::fragmentOf(contents) : std::string();
    offerDownload(name.c_str(), contents.data(), contents.size(), link.c_str());
    std::remove(name.c_str());
    handedOver.insert(name);
}
