#include "platform/web/page_files.h"

#include <emscripten.h>

namespace {

EM_JS(void, offerDownload, (const char* name), {
    const fileName = UTF8ToString(name);
    Module.page.fileFinished(fileName, FS.readFile(fileName));
});

// A file that is offered for download when it is closed, complete, if it could be opened at all.
class OfferedFile final : public OutputFile {
public:
    OfferedFile(std::unique_ptr<OutputFile> file, std::string fileName)
        : written(std::move(file)), name(std::move(fileName)) {}
    ~OfferedFile() override {
        const bool opened = written->isOpen();
        written.reset();
        if (opened) offerDownload(name.c_str());
    }

    bool isOpen() const override { return written->isOpen(); }
    void write(std::string_view bytes) override { written->write(bytes); }
    void flush() override { written->flush(); }

private:
    std::unique_ptr<OutputFile> written;
    std::string name;
};

}  // namespace

std::unique_ptr<OutputFile> PageFileSystem::createText(const std::string& name) {
    return std::make_unique<OfferedFile>(files.createText(name), name);
}

std::unique_ptr<OutputFile> PageFileSystem::createNewBinary(const std::string& name) {
    return std::make_unique<OfferedFile>(files.createNewBinary(name), name);
}
